// The benchmark program. SDL runs on its dummy drivers (no window, no sound device) with its
// video part initialised, as the surfaces of the game need, then every registered benchmark
// runs.
//
// A benchmark can have its time shown as a multiple of another's: it sets its label to
// "<title> vs <other benchmark's name>", and after the run "<title> ratio: X" is printed, X
// being its real time per iteration over the other's (the best of any repetitions).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            remember(run);
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(std::ostream& out) const {
        for (const auto& [name, label] : labels_) {
            const std::string::size_type vs = label.rfind(" vs ");
            const auto baseline =
                vs == std::string::npos ? seconds_.end() : seconds_.find(label.substr(vs + 4));
            if (baseline != seconds_.end() && baseline->second > 0 && seconds_.count(name))
                out << label.substr(0, vs) << " ratio: " << seconds_.at(name) / baseline->second
                    << "\n";
        }
    }

  private:
    // Real seconds per iteration: the best repetition, or the median when only the aggregates
    // are reported.
    void remember(const Run& run) {
        if (run.iterations == 0 || run.error_occurred)
            return;
        const std::string name = run.run_name.str();
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        if (run.run_type == Run::RT_Iteration) {
            const auto best = bestSeconds_.find(name);
            seconds_[name] = best == bestSeconds_.end() ? seconds : std::min(best->second, seconds);
            bestSeconds_[name] = seconds_[name];
        } else if (run.aggregate_name == "median" && !bestSeconds_.count(name)) {
            seconds_[name] = seconds;
        }
        if (!run.report_label.empty())
            labels_[name] = run.report_label;
    }

    std::map<std::string, double> seconds_;
    std::map<std::string, double> bestSeconds_;
    std::map<std::string, std::string> labels_;
};

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::cerr << "SDL_Init: " << SDL_GetError() << "\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        SDL_Quit();
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(std::cout);
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
