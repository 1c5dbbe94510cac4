// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_replay.h"

#include "command_line.h"
#include "csv_writer.h"
#include "file_replay.h"
#include "jsonl_writer.h"
#include "output_buffer.h"
#include "summary_writer.h"
#include "svg_plot.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>

namespace vantora::replay {

namespace {

constexpr std::string_view Program = "vantora-replay";

// Forwards the records to the report and, with --plot, to the picture.
class BothWriters : public ReportWriter
{
public:
    BothWriters(ReportWriter& report, ReportWriter* plot) : report_(report), plot_(plot) {}

    void beginFile(std::string_view file, const SessionState& state) override
    {
        report_.beginFile(file, state);
        if (plot_ != nullptr) {
            plot_->beginFile(file, state);
        }
    }
    void record(const Record& record) override
    {
        report_.record(record);
        if (plot_ != nullptr) {
            plot_->record(record);
        }
    }
    void endFile(const FileOutcome& outcome) override
    {
        report_.endFile(outcome);
        if (plot_ != nullptr) {
            plot_->endFile(outcome);
        }
    }
    bool finish() override { return report_.finish(); }

private:
    ReportWriter& report_;
    ReportWriter* plot_;
};

std::unique_ptr<ReportWriter> makeReport(ReportFormat format, OutputBuffer& out)
{
    switch (format) {
    case ReportFormat::Jsonl:
        return std::make_unique<JsonlWriter>(out);
    case ReportFormat::Csv:
        return std::make_unique<CsvWriter>(out);
    case ReportFormat::Summary:
        break;
    }
    return std::make_unique<SummaryWriter>(out);
}

// "vantora-replay: WHERE: message" on the error stream.
void reportProblem(OutputBuffer& errors, std::string_view where, std::string_view message)
{
    errors.append(Program);
    errors.append(": ");
    errors.append(where);
    errors.append(": ");
    errors.append(message);
    errors.append('\n');
}

// The options' typed values, checked once on a session of their own: a failure is reported once, not per file.
int checkOptionValues(const CommandLine& options, OutputBuffer& errors)
{
    ReplayPort port;
    Session session(port);
    int status = 0;
    FileReplay::prepare(session, port, options, [&](std::string_view option, std::string_view message) {
        reportProblem(errors, option, message);
        status = 1;
    });
    return status;
}

} // namespace

int runReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    OutputBuffer report(out);
    OutputBuffer errors(err);
    std::string usageError;
    const auto options = CommandLine::parse(args, usageError);
    if (!options) {
        errors.append(std::string(Program) + ": " + usageError + "\nTry 'vantora-replay --help' for more.\n");
        return 2;
    }
    if (options->help) {
        report.append(CommandLine::helpText());
        return 0;
    }
    if (options->version) {
        report.append(std::string(Program) + " " VANTORA_VERSION "\n");
        return 0;
    }

    int status = checkOptionValues(*options, errors);
    const std::unique_ptr<ReportWriter> format = makeReport(options->format, report);
    std::unique_ptr<SvgPlot> plot;
    if (options->plotFile) {
        plot = std::make_unique<SvgPlot>(*options->plotFile);
    }
    BothWriters writers(*format, plot.get());
    FileReplay replay(*options, writers, errors);
    const auto showProgress = [&] {
        errors.flush();
        report.flush();
    };

    std::vector<std::string> files = options->files;
    if (files.empty()) {
        files.emplace_back("-");
    }
    for (const std::string& file : files) {
        if (file == "-") {
            status = std::max(status, replay.play(file, in, showProgress));
            continue;
        }
        std::error_code ec;
        std::ifstream stream;
        errno = 0;
        if (std::filesystem::is_directory(file, ec)) {
            errno = EISDIR;
        } else {
            errno = 0;
            stream.open(file, std::ios::binary);
        }
        if (!stream.is_open()) {
            const std::string reason = errno != 0 ? std::strerror(errno) : "cannot open it";
            reportProblem(errors, file, std::string("cannot read: ") + reason);
            status = 2;
            continue;
        }
        status = std::max(status, replay.play(file, stream, showProgress));
        if (stream.bad()) {
            reportProblem(errors, file, "read error; the file was not played to its end");
            status = 2;
        }
    }

    writers.finish();
    if (plot && !plot->finish()) {
        reportProblem(errors, *options->plotFile, "cannot write the plot");
        status = 2;
    }
    return status;
}

} // namespace vantora::replay
