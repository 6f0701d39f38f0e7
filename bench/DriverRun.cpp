/*
 * Runs one engine execution without windows and prints what it finds as tab-separated lines of
 * name, key and value. runExecution sends message boxes to printed ones, then checks the driver's
 * inputs the way the window does. It builds the engine from the checked arguments and asks the
 * engine to check its own parameters. It then reads the inputs, processes them and prints the
 * summary, the filtered processing log, the overall indices, the node importances and, on request,
 * components and node pairs. The result is 0 for a finished run and 1 for a refused one;
 * runExecutionReportingFailure turns any exception into 3.
 */
#include "DriverRun.h"

#include <cstdint>
#include <memory>
#include <string>

#include "desktop/inputs/EditEnabling.h"
#include "desktop/inputs/RunInputs.h"
#include "engine/OutOfMemory.h"
#include "engine/tamblorProgram.h"
#include "sysutils/MessageBoxes.h"
#include "sysutils/Strings.h"

namespace driver {
namespace {

// The 9 significant digits of %.9g are enough to give back any float exactly; for example 1/3
// prints as 0.333333333 and 0.5 as 0.5.
void printValue(std::FILE* out, const char* name, const std::string& key, double value) {
    std::fprintf(out, "%s\t%s\t%.9g\n", name, key.c_str(), value);
}

// Each line goes out under the name "log" with an empty key, so it shows two tabs before the text.
void printLog(std::FILE* out, const sysutils::TStringList& log) {
    for (const std::string& line : log.lines()) std::fprintf(out, "log\t\t%s\n", line.c_str());
}

// Lines that hold a time or a date change from run to run; they are left out.
bool isTimed(const std::string& line) {
    // rfind(prefix, 0) can only match at position 0, so each test is a cheap "starts with" check
    // that never scans the rest of the line.
    return line.rfind("Indices processing started at: ", 0) == 0 || line.rfind("NL: ", 0) == 0 ||
           line.rfind("NC: ", 0) == 0 || line.rfind("H: ", 0) == 0 || line.rfind("CCP: ", 0) == 0 ||
           line.rfind("LCP: ", 0) == 0 || line.rfind("IIC: ", 0) == 0 || line.rfind("F: ", 0) == 0 ||
           line.rfind("AWF: ", 0) == 0 || line.rfind("PC: ", 0) == 0;
}

void printOverall(std::FILE* out, const engine::tamblorProgram& run) {
    // One row per printed value, in output order. LCP, IIC and PC each give two rows, the count
    // and the index, under the same selection flag.
    const struct {
        bool selected;
        const char* name;
        double (engine::tamblorProgram::*value)() const;
    } rows[] = {
        {run.isNLSelected(), "NL", &engine::tamblorProgram::getOverallNL},
        {run.isNCSelected(), "NC", &engine::tamblorProgram::getOverallNC},
        {run.isHSelected(), "H", &engine::tamblorProgram::getOverallH},
        {run.isCCPSelected(), "CCP", &engine::tamblorProgram::getOverallCCP},
        {run.isLCPSelected(), "LCPnum", &engine::tamblorProgram::getOverallLCPnum},
        {run.isLCPSelected(), "LCP", &engine::tamblorProgram::getOverallLCP},
        {run.isIICSelected(), "IICnum", &engine::tamblorProgram::getOverallIICnum},
        {run.isIICSelected(), "IIC", &engine::tamblorProgram::getOverallIIC},
        {run.isFSelected(), "F", &engine::tamblorProgram::getOverallF},
        {run.isAWFSelected(), "AWF", &engine::tamblorProgram::getOverallAWF},
        {run.isPCSelected(), "PCnum", &engine::tamblorProgram::getOverallPCnum},
        {run.isPCSelected(), "PC", &engine::tamblorProgram::getOverallPC},
    };
    for (const auto& row : rows)
        if (row.selected) printValue(out, "overall", row.name, (run.*row.value)());
    // The direct connection count is read straight from the engine's overall record and comes
    // after every other row, only when PC is selected.
    if (run.isPCSelected()) printValue(out, "overall", "directConnections", run.overall->nDirectConnections);
}

using Importance = long double (engine::tamblorProgram::*)(std::int32_t) const;

// For each selected index, the values of all existing nodes come first, then those of all added
// nodes. An added node's key carries a "+", so node 7 prints as "7" and added node 12 as "+12".
// The long double results are narrowed to double for printing.
void printImportances(std::FILE* out, const engine::tamblorProgram& run) {
    using P = engine::tamblorProgram;
    const struct {
        bool selected;
        const char* name;
        Importance existing;
        Importance added;
    } columns[] = {
        {run.isASelected(), "dA", &P::nodeImportanceA, &P::addedNodeImportanceA},
        {run.isNLSelected(), "dNL", &P::nodeImportanceNL, &P::addedNodeImportanceNL},
        {run.isNCSelected(), "dNC", &P::nodeImportanceNC, &P::addedNodeImportanceNC},
        {run.isHSelected(), "dH", &P::nodeImportanceH, &P::addedNodeImportanceH},
        {run.isCCPSelected(), "dCCP", &P::nodeImportanceCCP, &P::addedNodeImportanceCCP},
        {run.isLCPSelected(), "dLCP", &P::nodeImportanceLCP, &P::addedNodeImportanceLCP},
        {run.isIICSelected(), "dIIC", &P::nodeImportanceIIC, &P::addedNodeImportanceIIC},
        {run.isFSelected(), "dF", &P::nodeImportanceF, &P::addedNodeImportanceF},
        {run.isAWFSelected(), "dAWF", &P::nodeImportanceAWF, &P::addedNodeImportanceAWF},
        {run.isPCSelected(), "dPC", &P::nodeImportancePC, &P::addedNodeImportancePC},
    };
    for (const auto& column : columns) {
        if (!column.selected) continue;
        for (std::int32_t i = 0; i < run.getNumNodes(); ++i)
            printValue(out, column.name, std::to_string(run.getNodeId(i)),
                       static_cast<double>((run.*column.existing)(i)));
        for (std::int32_t i = 0; i < run.getNumAddedNodes(); ++i)
            printValue(out, column.name, "+" + std::to_string(run.getAddedNodeId(i)),
                       static_cast<double>((run.*column.added)(i)));
    }
}

// Goes over every ordered pair, the diagonal included, so n nodes give n*n keys for each kind of
// value. For ids 3 and 5 the keys are "3-3", "3-5", "5-3" and "5-5".
void printPairs(std::FILE* out, const engine::tamblorProgram& run) {
    for (std::int32_t i = 0; i < run.getNumNodes(); ++i) {
        for (std::int32_t j = 0; j < run.getNumNodes(); ++j) {
            const std::string key = std::to_string(run.getNodeId(i)) + "-" + std::to_string(run.getNodeId(j));
            if (run.hasBinaryIndices()) printValue(out, "linked", key, run.isLinked(i, j) ? 1 : 0);
            if (run.hasProbabilisticIndices()) printValue(out, "directProbability", key, run.directProbability(i, j));
            if (run.hasMaxProductProbabilities())
                printValue(out, "maxProductProbability", key, run.maxProductProbability(i, j));
        }
    }
}

// The inputs checked as the window's worker checks them, with the edits enabled as the
// windows enable them. The window reads its numbers with the regional separator; the
// driver's are read with a point whatever the locale. Only the check: the engine's log
// goes on writing numbers with the regional separator.
desktop::inputs::RunInputCheck checkAsTheWindow(const desktop::inputs::RunInputs& given) {
    // The edits are enabled on a copy, so the caller's options stay as given.
    desktop::inputs::RunInputs in = given;
    desktop::inputs::enableEditsByTheWindowRules(in);
    return desktop::inputs::checkRunInputs(in, '.');
}

// The printed boxes, installed for the time of one execution, however it ends.
class PrintedBoxesInstalled {
public:
    // Only one printer is installed at a time: the destructor uninstalls it with nullptr. Copying
    // is deleted because a second object would uninstall it a second time.
    PrintedBoxesInstalled() { sysutils::installMessageBoxes(&boxes_); }
    ~PrintedBoxesInstalled() { sysutils::installMessageBoxes(nullptr); }
    PrintedBoxesInstalled(const PrintedBoxesInstalled&) = delete;
    PrintedBoxesInstalled& operator=(const PrintedBoxesInstalled&) = delete;

private:
    sysutils::PrintedMessageBoxes boxes_;
};

}  // namespace

int runExecution(const DriverOptions& o, std::FILE* out) {
    // Declared first so it is destroyed last, after the engine object, so that boxes shown up to
    // the very end are still printed.
    const PrintedBoxesInstalled boxes;
    const desktop::inputs::RunInputCheck check = checkAsTheWindow(o.inputs);
    // Each error in a box of its own, as the worker shows them; the run is refused as one
    // that the engine's check refuses.
    for (const std::string& error : check.errors) sysutils::ShowMessage(error, "Error!");
    if (!check.errors.empty()) {
        // On refusal the line gives the number of messages shown, and nothing else about the run
        // is printed.
        printValue(out, "errors", "", static_cast<double>(check.errors.size()));
        return 1;
    }
    const std::unique_ptr<engine::tamblorProgram> execution = desktop::inputs::createExecution(check.arguments);
    engine::tamblorProgram& run = *execution;
    // The engine's own parameter check comes after the input check. Its error count is always
    // printed, as 0 for a run that goes on.
    const int errors = run.checkParameters();
    printValue(out, "errors", "", errors);
    if (errors != 0) return 1;
    // Reading comes before the summary and the counts, which describe what was read.
    run.readInputs();
    sysutils::TStringList log;
    run.writeSummary(log);
    printLog(out, log);
    printValue(out, "nodes", "", run.getNumNodes());
    printValue(out, "candidates", "", run.getNumAddedNodes());
    printValue(out, "totalAttribute", "", run.totalAttribute);
    // The key says whether the AL value is valid, so an invalid AL is still printed but marked.
    printValue(out, "AL", run.ALValid ? "valid" : "not valid", run.AL);

    sysutils::TStringList processingLog;
    sysutils::TwoPanelStatus status;
    run.process(processingLog, status);
    // The processing times are added to the same log, and the filter below then drops the lines
    // that hold them.
    run.writeProcessingTimes(processingLog);
    for (const std::string& line : processingLog.lines())
        if (!isTimed(line)) std::fprintf(out, "log\t\t%s\n", line.c_str());
    printOverall(out, run);
    printImportances(out, run);
    // Components are printed only when the options ask for them and the engine has computed them.
    if (o.printComponents && run.hasComponents())
        for (std::int32_t i = 0; i < run.getNumNodes(); ++i)
            printValue(out, "component", std::to_string(run.getNodeId(i)), run.getNodeComponent(i));
    if (o.printPairs) printPairs(out, run);
    return 0;
}

// Any exception, of any type, becomes a line on the error stream built from the engine's failure
// text, and exit code 3.
int runExecutionReportingFailure(const DriverOptions& options, std::FILE* out, std::FILE* errors) {
    try {
        return runExecution(options, out);
    } catch (...) {
        std::fprintf(errors, "[Error] %s\n", engine::runFailureText().c_str());
        return 3;
    }
}

}  // namespace driver
