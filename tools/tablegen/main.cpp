// tablegen: builds the sixty table files from their JSON sources and turns a table file back into JSON.
//
//   tablegen --out DIR [--catalog FILE] [--stamp FILE] [--assets FILE] SOURCE_DIR
//                                                   compile, validate, write the files that changed (and
//                                                   the asset catalogue of the table files)
//   tablegen --check [--assets FILE] SOURCE_DIR     compile and validate only
//
// --assets names the content's asset catalogue, whose templates the tables' template paths must name; it
// defaults to the catalog.json beside SOURCE_DIR.
//   tablegen --dump FILE [--table KEY]              print a table file as JSON (the key defaults to the
//                                                    file name without its extension)
//   tablegen --rules                                list the validation rules

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/tablegen/TableBuild.h"
#include "tools/tablegen/TableSource.h"
#include "tools/tablegen/TableValidator.h"

namespace {

int Usage() {
    std::cerr << "usage: tablegen --out DIR [--catalog FILE] [--stamp FILE] [--assets FILE] SOURCE_DIR | "
                 "--check [--assets FILE] SOURCE_DIR | "
                 "--dump FILE [--table KEY] | --rules\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace forge::tablegen;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out, stamp, catalog, assets, dump, table, source;
    bool check = false, rules = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == "--out") {
            if (!value(out)) return Usage();
        } else if (a == "--catalog") {
            if (!value(catalog)) return Usage();
        } else if (a == "--assets") {
            if (!value(assets)) return Usage();
        } else if (a == "--stamp") {
            if (!value(stamp)) return Usage();
        } else if (a == "--dump") {
            if (!value(dump)) return Usage();
        } else if (a == "--table") {
            if (!value(table)) return Usage();
        } else if (a == "--check") {
            check = true;
        } else if (a == "--rules") {
            rules = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else if (source.empty()) {
            source = a;
        } else {
            return Usage();
        }
    }
    try {
        if (rules) {
            for (const auto& r : ValidationRules()) std::cout << r.name << ": " << r.description << "\n";
            return 0;
        }
        if (!dump.empty()) {
            std::cout << DumpTableFile(dump, table);
            return 0;
        }
        if (source.empty() || (out.empty() && !check)) return Usage();
        BuildResult result = BuildTables(source, assets);
        for (const auto& issue : result.issues) std::cerr << issue.ToString() << "\n";
        if (!result.issues.empty()) {
            std::cerr << "tablegen: " << result.issues.size() << " validation issue(s) in " << source << "\n";
            return 1;
        }
        if (!check) {
            int written = WriteTableFiles(result, out);
            if (!catalog.empty()) WriteTableCatalog(result, out, catalog);
            if (!stamp.empty()) TouchStamp(stamp);
            if (written > 0) std::cout << "tablegen: wrote " << written << " table file(s) to " << out << "\n";
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tablegen: " << e.what() << "\n";
        return 1;
    }
}
