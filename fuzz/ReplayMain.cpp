// SPDX-License-Identifier: MIT
// The fuzz targets without libFuzzer: every seed, every stored crash input (fuzz/crashes/<target>/*.hex,
// hex text so no binary file is kept), then a fixed number of inputs mutated from them by a seeded
// generator, so a run is the same every time. A finding ends the process, and with it the test.
//
//   fuzz_<target> [--runs N]     (default 1000 mutated inputs)
#include "fuzz/FuzzTarget.h"
#include "fuzz/Seeds.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

// Drives LLVMFuzzerTestOneInput from an ordinary main. The seeds and the decoded .hex crash files
// become one corpus; each entry runs as it stands, then mutated copies run, with every random
// choice drawn from one Rng. Nothing here catches a finding: the target aborts, so reaching the
// summary line means there was none. The weak declaration lets a target leave LLVMFuzzerInitialize
// undefined; its address is then null, which main tests before calling it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

// The target's name ("xml"), defined beside each target by the build: this driver is compiled once for all.
extern const char* const kFuzzTargetName;

namespace {

// Xorshift generator with a fixed start value. The state must not be zero, since shifts and XORs
// of zero stay zero; from a non-zero state it never gets there.
struct Rng {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint64_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Gives 0 to n - 1, and 0 for n == 0 instead of dividing by zero. A caller that indexes with
    // the result must still rule out an empty container.
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
};

// Pieces that matter to the parsers under test; a mutation may drop one in anywhere.
const char* const kTokens[] = {"[",
                               "]",
                               "{",
                               "}",
                               "\"",
                               "\\",
                               ",",
                               ":",
                               "\n",
                               "\xFF",
                               "\xC3",
                               "\xED\xA0\x80",
                               "1e400",
                               "-0.0",
                               "18446744073709551615",
                               "2147483648",
                               "null",
                               "<a>",
                               "</a>",
                               "<![CDATA[",
                               "&amp;",
                               "\r\n\r\n",
                               "Transfer-Encoding: chunked\r\n",
                               "Content-Length: 99999\r\n"};

// Applies one to four random edits to a copy of base. The corpus must not be empty, because the
// splice case indexes it.
std::string Mutate(const std::string& base, const std::vector<std::string>& corpus, Rng& rng) {
    std::string s = base;
    const int steps = 1 + static_cast<int>(rng.Below(4));
    for (int i = 0; i < steps; ++i) {
        // One past the end is allowed, so an insertion can append and an empty string still has
        // position 0. Drawn again for each step because the length changes.
        const size_t at = rng.Below(s.size() + 1);
        switch (rng.Below(7)) {
        case 0:
            if (!s.empty()) s[rng.Below(s.size())] ^= static_cast<char>(1u << rng.Below(8));
            break;
        case 1:
            if (!s.empty()) s[rng.Below(s.size())] = static_cast<char>(rng.Next());
            break;
        case 2:
            s.insert(at, 1, static_cast<char>(rng.Next()));
            break;
        case 3:
            if (!s.empty()) s.erase(rng.Below(s.size()), 1 + rng.Below(16));
            // The count may reach past the end; erase clips it to what is left.
            break;
        case 4:
            s.insert(at, kTokens[rng.Below(std::size(kTokens))]);
            break;
        case 5:
            if (!s.empty()) {
                // n stays within the rest of the string: with 10 bytes and from = 7 it is 1 to 3.
                size_t from = rng.Below(s.size()), n = 1 + rng.Below(std::min<size_t>(64, s.size() - from));
                s.insert(at, s.substr(from, n));
            }
            break;
        default: {
            const std::string& other = corpus[rng.Below(corpus.size())];
            s = s.substr(0, at) + other.substr(rng.Below(other.size() + 1));
        }
        }
    }
    return s;
}

std::vector<std::string> StoredCrashes(const std::string& target) {
    std::vector<std::string> out;
    std::error_code ec;
    const auto dir = std::filesystem::path(JJ_SOURCE_DIR) / "fuzz" / "crashes" / target;
    // With ec passed, a folder that does not exist gives no entries instead of an exception, so a
    // target needs no crash folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".hex") continue;
        std::ifstream in(entry.path());
        std::string hex((std::istreambuf_iterator<char>(in)), {}), bytes;
        // Spaces and line breaks go, but digits and the letters a to f stay wherever they occur:
        // "0x41" leaves "041", whose first byte is 04.
        hex.erase(std::remove_if(hex.begin(), hex.end(), [](unsigned char c) { return !std::isxdigit(c); }),
                  hex.end());
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        out.push_back(std::move(bytes));
    }
    return out;
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

} // namespace

int main(int argc, char** argv) {
    long runs = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::stol(argv[i + 1]);
    // Must come before the first input, since a target may make the files it reads here.
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::string> corpus = fuzzseeds::SeedsFor(kFuzzTargetName);
    const auto crashes = StoredCrashes(kFuzzTargetName);
    corpus.insert(corpus.end(), crashes.begin(), crashes.end());
    // Keeps rng.Below(corpus.size()) a valid index further down, and still gives the target one
    // run, on empty input.
    if (corpus.empty()) corpus.emplace_back();
    long executions = 0;
    // Unchanged entries go first, so the stored crash inputs are checked even with --runs 0.
    for (const auto& input : corpus) {
        Run(input);
        ++executions;
    }
    Rng rng;
    for (long i = 0; i < runs; ++i, ++executions)
        Run(Mutate(corpus[rng.Below(corpus.size())], corpus, rng));
    std::cout << kFuzzTargetName << ": " << executions << " executions (" << corpus.size() << " seeds, "
              << crashes.size() << " stored crash inputs), 0 findings\n";
    return 0;
}
