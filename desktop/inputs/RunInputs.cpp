/*
 * Turns the state of the windows at the click on Run into the engine's arguments together with a
 * list of error messages. checkRunInputs copies the flags and file names and sets the connection
 * type. It parses each enabled numeric edit through toNumber, adding one message per bad value in
 * a fixed order. The overload without a separator uses the regional decimal separator.
 * createExecution then builds the engine object from the arguments.
 */
#include "desktop/inputs/RunInputs.h"

#include <cmath>
#include <limits>

#include "engine/tamblorProgram.h"
#include "sysutils/Exception.h"
#include "sysutils/FloatConversion.h"
#include "sysutils/FormatSettings.h"

namespace desktop::inputs {
namespace {

// The number in `text` under the regional settings, as the float the conversion of the
// double read rounds it to; false when it is none, and when no float holds it (half the gap
// above the largest float and beyond, which would round to an infinity): an edit never
// hands the engine an infinity.
bool toNumber(const std::string& text, char separator, float& value) {
    try {
        const double number = sysutils::StrToFloat(text, separator);
        // The largest float is (2 - 2^-23) * 2^127, and the gap to the next power of two is 2^104.
        // Half of that gap, 2^103, is where rounding to float starts to give an infinity.
        const double overflow = std::numeric_limits<float>::max() + std::ldexp(1.0, 103);
        if (std::fabs(number) >= overflow) return false;
        value = static_cast<float>(number);
        return true;
    } catch (const sysutils::EConvertError&) {
        return false;
    }
}

// An enabled edit that must hold a number: reports `message` when it does not.
void checkNumber(const EditState& edit, char separator, const char* message, float& value,
                 std::vector<std::string>& errors) {
    // Set to 0 first, so a disabled or unreadable edit leaves 0 in the arguments.
    value = 0;
    if (edit.enabled && !toNumber(edit.text, separator, value)) errors.emplace_back(message);
}

}  // namespace

RunInputCheck checkRunInputs(const RunInputs& in) {
    return checkRunInputs(in, sysutils::formatSettings().DecimalSeparator);
}

RunInputCheck checkRunInputs(const RunInputs& in, char separator) {
    RunInputCheck check;
    EngineArguments& out = check.arguments;
    std::vector<std::string>& errors = check.errors;

    out.doCCP = in.doCCP, out.doLCP = in.doLCP, out.doIIC = in.doIIC, out.doNC = in.doNC, out.doNL = in.doNL;
    out.doH = in.doH, out.doF = in.doF, out.doAWF = in.doAWF, out.doPC = in.doPC, out.doA = in.doA;
    // doA is not counted here, so a run that selects only A is refused.
    if (!(in.doCCP || in.doLCP || in.doIIC || in.doNC || in.doNL || in.doH || in.doF || in.doAWF || in.doPC))
        errors.emplace_back("At least one connectivity index should be selected for analysis");

    out.AL = 0;
    // An enabled but empty edit skips parsing, and AL stays 0.
    if (in.landscapeArea.enabled && !in.landscapeArea.text.empty() && !toNumber(in.landscapeArea.text, separator, out.AL))
        errors.emplace_back("Error in the value of the maximum landscape attribute (AL)");

    out.fullMatrix = in.fullMatrix;
    out.addNodes = in.addNodes;
    if (in.nodeFile.empty()) errors.emplace_back("No node file name specified");
    if (in.connectionFile.empty()) errors.emplace_back("No connection file name specified");
    out.nodeFile = in.nodeFile;
    out.connectionFile = in.connectionFile;

    // Any other type index, such as -1, leaves all three flags false.
    out.isDistances = in.connectionType == 0;
    out.isProbabilities = in.connectionType == 1;
    out.isLinks = in.connectionType == 2;
    // Only distances get the distance wording; probabilities, links or no type get the probability
    // wording.
    checkNumber(in.threshold, separator,
                out.isDistances ? "Error in the distance threshold value (binary indices)"
                                : "Error in the probability threshold value (binary indices)",
                out.threshold, errors);
    checkNumber(in.probability, separator, "Error in the probability value (probabilistic indices)", out.probability,
                errors);
    checkNumber(in.distance, separator, "Error in the distance value (probabilistic indices)", out.distance, errors);
    checkNumber(in.minProbability, separator, "Error in the minimum probability value (PC index)",
                out.minProbability, errors);
    out.allPaths = in.allPaths;
    // The arguments are filled in even when there are errors, but they mean something only when
    // the error list is empty.
    return check;
}

std::unique_ptr<engine::tamblorProgram> createExecution(const EngineArguments& a) {
    // The order of the arguments must follow the constructor's parameters. threshold, distance,
    // probability and minProbability are all floats, so swapping two of them would still compile.
    return std::make_unique<engine::tamblorProgram>(a.isDistances, a.isProbabilities, a.isLinks, a.doA, a.doCCP,
                                                    a.doLCP, a.doIIC, a.doNC, a.doNL, a.doH, a.doF, a.doAWF, a.doPC,
                                                    a.nodeFile, a.connectionFile, a.threshold, a.distance,
                                                    a.probability, a.minProbability, a.allPaths, a.fullMatrix,
                                                    a.addNodes, a.AL);
}

}  // namespace desktop::inputs
