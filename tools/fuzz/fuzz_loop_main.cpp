// A seeded fuzz loop for compilers without libFuzzer: runs every corpus file,
// then mutates corpus entries (flips, inserts, deletes, splices, random runs)
// for --runs inputs. The same seed replays the same inputs.
//
//   fuzz_TARGET [--runs N] [--seed S] [--max-len BYTES] CORPUS_FILE_OR_DIR...
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target this loop is linked with. The loop ignores the return value: a target
// reports a failure by crashing, for example with std::abort().
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The input being run, for the crash handler to save ("crash-input" in the
// current folder) so the crash can be replayed as a corpus file.
const Bytes* g_current = nullptr;

// Runs inside a signal handler, so it keeps to open, write and close; stdio or memory allocation
// could hang or crash again there.
void onCrash(int sig) {
  if (g_current) {
    // O_TRUNC matters when an older, longer crash file exists: its tail would otherwise stay
    // behind the new input.
    int fd = ::open("crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      // The result is tested only to use it; a handler can do nothing more about a failed write.
      if (::write(fd, g_current->data(), g_current->size()) < 0) {
      }
      ::close(fd);
    }
    const char msg[] = "fuzz loop: crash; the input is in ./crash-input\n";
    if (::write(2, msg, sizeof msg - 1) < 0) {
    }
  }
  // With the default action restored, the raised signal ends the process as the crash would have,
  // so the caller sees the real cause.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// An empty file still adds an entry, so the target also gets an input of no bytes.
void addFile(const fs::path& p, std::vector<Bytes>& corpus) {
  std::ifstream in(p, std::ios::binary);
  corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies a random corpus entry, or starts empty without a corpus, and applies one to six random
// edits. Each draw from rng shifts all later ones, so adding or removing one changes what a seed
// replays.
Bytes mutate(const std::vector<Bytes>& corpus, std::mt19937_64& rng, size_t maxLen) {
  // Gives an index below n. For n = 0 it gives 0 rather than dividing by zero, but that is no
  // valid index, so the edits check for empty data first.
  auto pick = [&](size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; };
  Bytes b = corpus.empty() ? Bytes{} : corpus[pick(corpus.size())];
  int steps = 1 + static_cast<int>(rng() % 6);
  for (int s = 0; s < steps; ++s) {
    switch (rng() % 7) {
      case 0:  // flip a bit
        if (!b.empty()) b[pick(b.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // set a byte to something interesting
        if (!b.empty()) {
          static const uint8_t kInteresting[] = {0,   1,   0x7f, 0x80, 0xff, '"', '\\', '{', '}', '[',
                                                 ']', ',', ':',  '%',  '-',  '.', 'e',  '0', '9'};
          b[pick(b.size())] = kInteresting[pick(sizeof kInteresting)];
        }
        break;
      case 2: {  // insert random bytes
        // The + 1 lets the bytes also go at the very end.
        size_t at = pick(b.size() + 1), n = 1 + pick(16);
        // b.begin() is taken anew each time because an insert may move the storage.
        for (size_t i = 0; i < n; ++i) b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
        break;
      }
      case 3:  // delete a run
        if (!b.empty()) {
          // The run cannot pass the end: with 10 bytes and at = 7, three remain, pick(3) gives 0
          // to 2, and n is 1 to 3.
          size_t at = pick(b.size()), n = 1 + pick(std::min<size_t>(32, b.size() - at));
          b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        }
        break;
      case 4:  // duplicate a run
        if (!b.empty()) {
          size_t at = pick(b.size()), n = 1 + pick(std::min<size_t>(64, b.size() - at));
          // Copied out first, since a vector must not insert a range of its own elements.
          Bytes run(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
          b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), run.begin(), run.end());
        }
        break;
      case 5:  // splice with another entry
        if (!corpus.empty()) {
          const Bytes& o = corpus[pick(corpus.size())];
          // Keeps the first cut bytes of b and adds the other entry from there to its end; either
          // part may be empty.
          size_t cut = pick(b.size() + 1), from = pick(o.size() + 1);
          b.resize(cut);
          b.insert(b.end(), o.begin() + static_cast<long>(from), o.end());
        }
        break;
      default:  // truncate
        b.resize(pick(b.size() + 1));
        break;
    }
  }
  // Inserts, duplicates and splices can outgrow the limit, so it is applied once at the end.
  // Corpus files run at full length.
  if (b.size() > maxLen) b.resize(maxLen);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t runs = 10000, seed = 1;
  size_t maxLen = 1 << 16;
  std::vector<Bytes> corpus;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option without its value falls through to the path checks and, unless a file has that
    // name, ends in the usage message.
    if (a == "--runs" && i + 1 < argc) {
      runs = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--max-len" && i + 1 < argc) {
      maxLen = std::strtoull(argv[++i], nullptr, 10);
    } else if (fs::is_directory(a)) {
      for (auto& e : fs::recursive_directory_iterator(a))
        if (e.is_regular_file()) addFile(e.path(), corpus);
    } else if (fs::is_regular_file(a)) {
      addFile(a, corpus);
    } else {
      std::fprintf(stderr, "usage: %s [--runs N] [--seed S] [--max-len BYTES] CORPUS...\n", argv[0]);
      return 2;
    }
  }
  for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onCrash);
  auto start = std::chrono::steady_clock::now();
  // The corpus runs first and unchanged, so passing crash-input with --runs 0 replays just that
  // crash.
  for (const Bytes& b : corpus) {
    g_current = &b;
    LLVMFuzzerTestOneInput(b.data(), b.size());
  }
  std::mt19937_64 rng(seed);
  for (uint64_t r = 0; r < runs; ++r) {
    Bytes b = mutate(corpus, rng, maxLen);
    g_current = &b;
    LLVMFuzzerTestOneInput(b.data(), b.size());
  }
  // The last input is gone by now, so the handler must not try to save it.
  g_current = nullptr;
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %zu corpus inputs and %llu mutated inputs in %.1f s, no crash\n", argv[0], corpus.size(),
              static_cast<unsigned long long>(runs), s);
  return 0;
}
