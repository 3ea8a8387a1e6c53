// balance: plays the table sources with a greedy player and prints the balance report.
//
//   balance [--steps] [--hours H] [--delivery S] [--sample S] [--all-sold] SOURCE_DIR
//
// Exits 1 when the sources do not build or a target is missed, 2 on a bad command line.

#include <iostream>
#include <string>
#include <vector>

#include "tools/balance/Balance.h"
#include "tools/tablegen/TableBuild.h"

// Exit code 2 covers mistakes in the arguments alone, so parsing has its own try block; whatever
// fails later, while building or playing, ends with 1.
int main(int argc, char** argv) {
    using namespace forge;
    std::vector<std::string> args(argv + 1, argv + argc);
    balance::Options options;
    bool steps = false;
    std::string source;
    auto usage = [] {
        std::cerr << "usage: balance [--steps] [--hours H] [--delivery S] [--sample S] [--all-sold] SOURCE_DIR\n";
        return 2;
    };
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Takes the argument after the option and moves `i` onto it, so the loop does not read
            // the value as an option or a folder. A missing value and a text std::stod cannot
            // convert both throw, and the catch below turns either into the usage message.
            auto number = [&]() {
                if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
                return std::stod(args[++i]);
            };
            if (a == "--steps") {
                steps = true;
            } else if (a == "--hours") {
                // The option is in hours, the player counts seconds: --hours 1.5 gives 5400.
                options.maxSeconds = number() * 3600;
            } else if (a == "--delivery") {
                options.deliverySeconds = number();
            } else if (a == "--all-sold") {
                options.unlimitedCustomers = true;
            } else if (a == "--sample") {
                options.sampleSeconds = number();
                if (options.sampleSeconds <= 0) return usage();
            } else if (!a.empty() && a[0] == '-') {
                return usage();
            } else if (source.empty()) {
                source = a;
            } else {
                return usage();
            }
        }
    } catch (const std::exception&) {
        return usage();
    }
    if (source.empty()) return usage();
    try {
        tablegen::BuildResult built = tablegen::BuildTables(source);
        for (const auto& issue : built.issues) std::cerr << issue.ToString() << "\n";
        // One finding is enough to stop here, after all of them are printed, so the player never
        // runs on tables the validator objected to.
        if (!built.issues.empty()) return 1;
        balance::Report report = balance::Play(built.files, options);
        std::cout << balance::FormatReport(report, steps);
        // The report is already on standard output by now, so a missed target still leaves its
        // figures to read.
        for (const auto& check : balance::CheckTargets(report)) {
            if (!check.met) return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "balance: " << e.what() << "\n";
        return 1;
    }
}
