/*
 * Converts doubles to text and text to doubles, using the regional decimal separator. Each double
 * is first spelled as a Decimal of its 18 significant digits from printf. That digit string is
 * rounded by roundToDigits and only then laid out by scientific or fixed; general chooses between
 * the two by the decimal exponent. StrToFloat goes the other way: it checks the text by hand,
 * rewrites it with a '.' separator and no leading '+', and leaves the conversion to
 * std::from_chars.
 */
#include "sysutils/FloatConversion.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sysutils/Exception.h"
#include "sysutils/FormatSettings.h"

namespace sysutils {
namespace {

// value = 0.d1d2d3... x 10^exponent, digits without trailing zeros; no digits means 0.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 1234.5 is digits "12345" with exponent 4; 0.0123 is "123" with exponent -1.
    int exponent = 0;
};

void stripTrailingZeros(Decimal& decimal) {
    while (!decimal.digits.empty() && decimal.digits.back() == '0') decimal.digits.pop_back();
    // Empty digits mean zero, so the exponent is reset and every zero looks alike.
    if (decimal.digits.empty()) decimal.exponent = 0;
}

Decimal toDecimal(double value) {
    Decimal decimal;
    decimal.negative = std::signbit(value);
    if (value == 0.0) return decimal;
    char buffer[64];
    // Seventeen decimals after the first digit give 18 significant digits, more than the 17 any
    // double needs to be told apart.
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));  // d.ddddddddddddddddde+xx
    std::string text(buffer);
    const std::size_t e = text.find('e');
    // Drops the '.' at index 1, so "1.23450000000000000e+03" gives "123450000000000000".
    decimal.digits = text.substr(0, 1) + text.substr(2, e - 2);
    // printf's exponent is for the d.ddd form, and the 0.ddd form needs one more, so e+03 becomes
    // 4.
    decimal.exponent = std::atoi(text.c_str() + e + 1) + 1;
    stripTrailingZeros(decimal);
    return decimal;
}

// Keeps `count` significant digits, rounding half away from zero.
void roundToDigits(Decimal& decimal, int count) {
    if (static_cast<int>(decimal.digits.size()) <= count) return;
    // A negative count means the whole value lies below the place kept, so it rounds to zero;
    // ffFixed asks this for 0.0004 with 2 decimals (count -1).
    if (count < 0) {
        decimal.digits.clear();
        decimal.exponent = 0;
        return;
    }
    // The first dropped digit alone decides. A 5 or more raises the magnitude, so the sign plays
    // no part.
    const bool up = decimal.digits[static_cast<std::size_t>(count)] >= '5';
    decimal.digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int position = count - 1;
        // Carries through trailing nines; when every kept digit is 9, all become 0 and a leading 1
        // is added with a higher exponent. For example, "9995" kept to 3 gives "1000" with
        // exponent plus one, then "1".
        while (position >= 0 && decimal.digits[static_cast<std::size_t>(position)] == '9') {
            decimal.digits[static_cast<std::size_t>(position)] = '0';
            --position;
        }
        if (position >= 0) {
            ++decimal.digits[static_cast<std::size_t>(position)];
        } else {
            decimal.digits.insert(decimal.digits.begin(), '1');
            ++decimal.exponent;
        }
    }
    stripTrailingZeros(decimal);
}

// Pads the magnitude to minimumDigits and puts the sign before the padding, so -5 with 2 digits
// gives "-05".
std::string exponentText(int exponent, int minimumDigits, bool plusSign) {
    std::string text = std::to_string(std::abs(exponent));
    while (static_cast<int>(text.size()) < minimumDigits) text.insert(text.begin(), '0');
    if (exponent < 0) return "-" + text;
    return plusSign ? "+" + text : text;
}

std::string scientific(const Decimal& decimal, int minimumDigits, bool plusSign, int mantissaDigits) {
    std::string mantissa = decimal.digits.empty() ? std::string("0") : decimal.digits;
    // ffExponent passes its precision here, so the mantissa always shows that many digits; 0 shows
    // only the significant ones.
    if (mantissaDigits > 0)
        while (static_cast<int>(mantissa.size()) < mantissaDigits) mantissa.push_back('0');
    std::string text = decimal.negative && !decimal.digits.empty() ? "-" : "";
    text += mantissa.substr(0, 1);
    if (mantissa.size() > 1) text += formatSettings().DecimalSeparator + mantissa.substr(1);
    // Converts back from the 0.ddd form to d.ddd; zero prints exponent 0.
    const int exponent = decimal.digits.empty() ? 0 : decimal.exponent - 1;
    return text + "E" + exponentText(exponent, minimumDigits, plusSign);
}

// Digits before and after the separator, `decimals` of them after it (-1: as many as there are).
std::string fixed(const Decimal& decimal, int decimals) {
    std::string integerPart;
    std::string fraction;
    const int count = static_cast<int>(decimal.digits.size());
    // Positions past the digit string are zeros of the integer part, so digits "1" with exponent 3
    // give "100".
    for (int position = 0; position < decimal.exponent; ++position)
        integerPart.push_back(position < count ? decimal.digits[static_cast<std::size_t>(position)] : '0');
    if (integerPart.empty()) integerPart = "0";
    // Below exponent zero, the first positions are zeros right after the separator, so 0.0123
    // gives the fraction "0123".
    for (int position = decimal.exponent; position < count; ++position)
        fraction.push_back(position < 0 ? '0' : decimal.digits[static_cast<std::size_t>(position)]);
    if (decimals >= 0) {
        // Leading zeros of a value below 0.1 come first.
        std::string full;
        // Exactly `decimals` digits after the separator, with zeros where the expansion has none;
        // 1234.5 with 2 gives "50". The caller has already rounded to that place.
        for (int position = 0; position < decimals; ++position) {
            const int index = decimal.exponent + position;
            full.push_back(index >= 0 && index < count ? decimal.digits[static_cast<std::size_t>(index)] : '0');
        }
        fraction = full;
    } else if (decimal.exponent < 0) {
        fraction = std::string(static_cast<std::size_t>(-decimal.exponent), '0') + decimal.digits;
    }
    std::string text = decimal.negative && !decimal.digits.empty() ? "-" : "";
    text += integerPart;
    if (!fraction.empty()) text += formatSettings().DecimalSeparator + fraction;
    return text;
}

std::string special(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string general(double value, int precision, int exponentDigits) {
    if (!std::isfinite(value)) return special(value);
    Decimal decimal = toDecimal(value);
    roundToDigits(decimal, precision);
    // Negative zero and values rounded away both print as "0", with no sign.
    if (decimal.digits.empty()) return "0";
    // An exponent above precision means more integer digits than are kept, and one below -4 means
    // the value is under 0.00001. So 1.5e-7, with exponent -6, prints "1.5E-7".
    if (decimal.exponent > precision || decimal.exponent < -4)
        return scientific(decimal, exponentDigits, /*plusSign=*/false, 0);
    return fixed(decimal, -1);
}

}  // namespace

std::string FloatToStr(double value) { return general(value, 15, 0); }

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    // The bounds are 1 and 18 because toDecimal never holds more than 18 digits.
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    if (!std::isfinite(value)) return special(value);
    switch (format) {
        case TFloatFormat::ffGeneral:
            return general(value, precision, digits < 0 ? 0 : (digits > 4 ? 4 : digits));
        case TFloatFormat::ffExponent: {
            Decimal decimal = toDecimal(value);
            roundToDigits(decimal, precision);
            return scientific(decimal, digits < 0 ? 0 : (digits > 4 ? 4 : digits), /*plusSign=*/true, precision);
        }
        case TFloatFormat::ffFixed: {
            if (digits < 0) digits = 0;
            if (digits > 18) digits = 18;
            Decimal decimal = toDecimal(value);
            if (decimal.exponent > precision) return general(value, precision, 0);
            // exponent + digits counts the significant digits down to the last decimal kept, so
            // 3.14159 with 2 decimals keeps 1+2=3 digits, "314".
            roundToDigits(decimal, std::min(precision, decimal.exponent + digits));
            // Rounding can add an integer digit. For example, 999.96 with precision 3 and 1
            // decimal becomes 1000, exponent 4, and falls back to general, giving "1E3".
            if (decimal.exponent > precision) return general(value, precision, 0);
            return fixed(decimal, digits);
        }
    }
    // Reached only for a value outside the three enumerators, which gives an empty text.
    return {};
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

double StrToFloat(const std::string& text) { return StrToFloat(text, formatSettings().DecimalSeparator); }

double StrToFloat(const std::string& text, char decimalSeparator) {
    const auto fail = [&text]() -> EConvertError {
        return EConvertError("'" + text + "' is not a valid floating point value");
    };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    std::string number;
    const char separator = decimalSeparator;
    std::size_t position = begin;
    // A '-' is kept and a '+' dropped, since std::from_chars takes no leading plus.
    if (position < end && (text[position] == '+' || text[position] == '-')) {
        if (text[position] == '-') number.push_back('-');
        ++position;
    }
    bool anyDigit = false;
    bool seenSeparator = false;
    for (; position < end; ++position) {
        const char c = text[position];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            number.push_back(c);
        } else if (c == separator && !seenSeparator) {
            seenSeparator = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    // An empty text, or one that is only a sign or separator, has no digit and fails here.
    if (!anyDigit) throw fail();
    if (position < end && (text[position] == 'e' || text[position] == 'E')) {
        number.push_back('e');
        ++position;
        if (position < end && (text[position] == '+' || text[position] == '-')) number.push_back(text[position++]);
        bool exponentDigit = false;
        for (; position < end && text[position] >= '0' && text[position] <= '9'; ++position) {
            exponentDigit = true;
            number.push_back(text[position]);
        }
        if (!exponentDigit) throw fail();
    }
    // Anything left over, such as trailing letters or a second sign, fails the whole text.
    if (position != end) throw fail();
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // A value beyond double's range, as in "1e400", makes from_chars report an error, and the text
    // fails.
    if (result.ec != std::errc() || !std::isfinite(value)) throw fail();
    return value;
}

}  // namespace sysutils
