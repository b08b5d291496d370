// The boot's module path on a game module of about 50 MB, beside its floor. Each iteration runs
// in a child process of its own, as each boot is a process of its own: a loaded module stays
// mapped for good, and the child's peak memory is its own.
//
// - ModulePath: what a warm boot does from the cached module file to a loaded module: the read
//   through the HTTP client (file://), the digest check, the inflate and the load. Counters give
//   each step's share and the peak memory the path added, per byte of the module image.
// - Floor: MD5 and zlib's inflate of the same bytes, already in memory, into a buffer of the
//   image's exact size.
#include "boot/ZipUtils.h"
#include "boot/utility.h"
#include "platform/http/DownloadRequest.h"
#include "platform/http/Http.h"
#include "platform/modules/ModuleRuntime.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What one child reports.
struct Sample {
    double seconds = 0;                                 // the whole path
    double read = 0, digest = 0, inflate = 0, load = 0; // its steps
    double peakBytes = 0;                               // the resident memory the path added at its peak
    double imageBytes = 0;                              // the inflated module image
    double fileBytes = 0;                               // the cached (compressed) module
    bool ok = false;
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Resident memory of this process in bytes, now ("VmRSS") or at its peak ("VmHWM").
double StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return std::atof(line.c_str() + length + 1) * 1024.0;
    return 0;
}

// Makes the peak start again from the memory resident now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

const std::string& CompressedModuleFile()
{
    static const std::string path = [] {
        std::ifstream in(BENCH_MODULE_PATH, std::ios::binary);
        std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (image.empty()) throw std::runtime_error("no benchmark module at " BENCH_MODULE_PATH);
        std::string file = "/tmp/stagehand-bench-module-" + std::to_string(::getpid());
        std::vector<uint8_t> compressed = ZipUtils::Compress(image);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(compressed.data()), static_cast<std::streamsize>(compressed.size()));
        std::atexit([] { std::remove(("/tmp/stagehand-bench-module-" + std::to_string(::getpid())).c_str()); });
        return file;
    }();
    return path;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The module path as the boot runs it for a cached module.
Sample ModulePath(const std::string& file)
{
    Sample sample;
    const std::vector<uint8_t> cached = ReadAll(file);
    const std::string expected = utility::Md5Of(cached); // what dllversion.bytes records
    sample.fileBytes = static_cast<double>(cached.size());
    ResetPeak();
    const double base = StatusBytes("VmRSS:");
    const auto start = Clock::now();

    auto step = Clock::now();
    auto request = Engine::Http::DownloadRequest::Start("file://" + file, Engine::Http::DefaultMaxBodyBytes);
    while (!request->IsDone()) {
        Engine::Http::WaitForCompleted(1.0);
        Engine::Http::PumpCompleted();
    }
    if (!request->Error().empty()) return sample;
    std::vector<uint8_t> raw = request->TakeBytes();
    request->Dispose();
    sample.read = Since(step);

    step = Clock::now();
    const std::string digest = utility::Md5Of(raw);
    if (digest != expected) return sample;
    sample.digest = Since(step);

    step = Clock::now();
    Engine::ModuleImage image = ZipUtils::DecompressModule(raw);
    raw = {};
    sample.inflate = Since(step);
    sample.imageBytes = static_cast<double>(image.Size());

    step = Clock::now();
    auto module = Engine::ModuleRuntime::LoadImage(std::move(image), "md5:" + digest);
    sample.load = Since(step);

    sample.seconds = Since(start);
    sample.peakBytes = StatusBytes("VmHWM:") - base;
    sample.ok = module != nullptr;
    return sample;
}

// MD5 and inflate of the same bytes in memory, into a buffer of the image's size.
Sample Floor(const std::string& file)
{
    Sample sample;
    const std::vector<uint8_t> raw = ReadAll(file);
    sample.fileBytes = static_cast<double>(raw.size());
    const size_t imageSize = static_cast<size_t>(
        std::ifstream(BENCH_MODULE_PATH, std::ios::binary | std::ios::ate).tellg());
    ResetPeak();
    const double base = StatusBytes("VmRSS:");
    const auto start = Clock::now();

    auto step = Clock::now();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(raw.data(), raw.size(), digest, &length, EVP_md5(), nullptr);
    sample.digest = Since(step);

    step = Clock::now();
    std::unique_ptr<uint8_t[]> image(new uint8_t[imageSize]);
    uLongf inflated = imageSize;
    if (uncompress(image.get(), &inflated, raw.data(), raw.size()) != Z_OK || inflated != imageSize) return sample;
    sample.inflate = Since(step);
    sample.imageBytes = static_cast<double>(inflated);

    sample.seconds = Since(start);
    sample.peakBytes = StatusBytes("VmHWM:") - base;
    benchmark::DoNotOptimize(image[inflated / 2]);
    sample.ok = true;
    return sample;
}

// Runs the path in a child process and hands back its sample.
Sample InChild(Sample (*path)(const std::string&), const std::string& file)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        Sample sample;
        try {
            sample = path(file);
        } catch (...) {
            sample.ok = false;
        }
        ssize_t written = ::write(pipeEnds[1], &sample, sizeof sample);
        ::_exit(written == sizeof sample ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    Sample sample;
    ssize_t got = ::read(pipeEnds[0], &sample, sizeof sample);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != sizeof sample || !sample.ok) sample.ok = false;
    return sample;
}

void Run(benchmark::State& state, Sample (*path)(const std::string&))
{
    const std::string& file = CompressedModuleFile();
    Sample total;
    int runs = 0;
    for (auto _ : state) {
        Sample sample = InChild(path, file);
        if (!sample.ok) {
            state.SkipWithError("the path failed in its child process");
            return;
        }
        state.SetIterationTime(sample.seconds);
        total.read += sample.read;
        total.digest += sample.digest;
        total.inflate += sample.inflate;
        total.load += sample.load;
        total.peakBytes += sample.peakBytes;
        total.imageBytes = sample.imageBytes;
        total.fileBytes = sample.fileBytes;
        ++runs;
    }
    state.counters["read_ms"] = total.read / runs * 1e3;
    state.counters["digest_ms"] = total.digest / runs * 1e3;
    state.counters["inflate_ms"] = total.inflate / runs * 1e3;
    state.counters["load_ms"] = total.load / runs * 1e3;
    state.counters["image_MB"] = total.imageBytes / 1e6;
    state.counters["file_MB"] = total.fileBytes / 1e6;
    state.counters["peak_per_image"] = total.peakBytes / runs / total.imageBytes;
}

void BM_ModulePath(benchmark::State& state) { Run(state, ModulePath); }
void BM_Floor(benchmark::State& state) { Run(state, Floor); }

BENCHMARK(BM_ModulePath)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Floor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
