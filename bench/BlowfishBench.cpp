// Blowfish ECB over 64 KiB buffers, ours against OpenSSL's BF_ecb_encrypt. The "vs_OpenSSL"
// counter of our benchmarks is OpenSSL's time per byte divided by ours (above 1: we are faster),
// measured in the same run; the OpenSSL benchmarks are registered first so they run first.

#include "crypto/BlowfishCipher.h"
#include "crypto/RecordCipher.h"

#include <openssl/blowfish.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::vector<unsigned char> randomBuffer(std::size_t n) {
    std::mt19937 rng(42);
    std::vector<unsigned char> v(n);
    for (auto& b : v)
        b = static_cast<unsigned char>(rng());
    return v;
}

std::vector<unsigned char> benchKey() {
    std::vector<unsigned char> key(56);
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<unsigned char>(i * 7 + 1);
    return key;
}

double threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

double gOpenSslNsPerByte[2] = {0, 0}; // [encrypt, decrypt]

// Runs body over the whole buffer per iteration; returns nanoseconds per byte.
template <class Body> double timeLoop(benchmark::State& state, Body body) {
    // CPU time of this thread: the machine may be shared, wall time would count the others.
    const double start = threadCpuNs();
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    const double ns = threadCpuNs() - start;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBufferSize));
    return ns / (static_cast<double>(state.iterations()) * kBufferSize);
}

void BM_OpenSslEcb(benchmark::State& state, bool encrypt) {
    const auto key = benchKey();
    BF_KEY bf;
    BF_set_key(&bf, static_cast<int>(key.size()), key.data());
    auto in = randomBuffer(kBufferSize);
    std::vector<unsigned char> out(kBufferSize);
    gOpenSslNsPerByte[encrypt ? 0 : 1] = timeLoop(state, [&] {
        for (std::size_t i = 0; i < kBufferSize; i += 8)
            BF_ecb_encrypt(in.data() + i, out.data() + i, &bf, encrypt ? BF_ENCRYPT : BF_DECRYPT);
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_OursEcb(benchmark::State& state, bool encrypt) {
    const auto key = benchKey();
    vrx::crypto::BlowfishCipher bf;
    bf.Initialize(key.data(), static_cast<int>(key.size()), nullptr, 0, 0);
    auto in = randomBuffer(kBufferSize);
    std::vector<unsigned char> out(kBufferSize);
    const double ours = timeLoop(state, [&] {
        if (encrypt)
            bf.Encrypt(in.data(), out.data(), kBufferSize);
        else
            bf.Decrypt(in.data(), out.data(), kBufferSize);
        benchmark::DoNotOptimize(out.data());
    });
    const double reference = gOpenSslNsPerByte[encrypt ? 0 : 1];
    if (reference > 0)
        state.counters["vs_OpenSSL"] = reference / ours;
}

// A typical item record (about 300 bytes of INI text) through the in-memory record forms,
// with the key schedule paid once per cipher object as in the application.
void BM_RecordRoundTrip(benchmark::State& state) {
    vrx::crypto::RecordCipher cipher;
    const std::string plain(300, 'x');
    for (auto _ : state) {
        const std::string record = cipher.encrypt(plain);
        benchmark::DoNotOptimize(cipher.decrypt(record, "item.itm"));
    }
}

BENCHMARK_CAPTURE(BM_OpenSslEcb, encrypt, true);
BENCHMARK_CAPTURE(BM_OpenSslEcb, decrypt, false);
BENCHMARK_CAPTURE(BM_OursEcb, encrypt, true);
BENCHMARK_CAPTURE(BM_OursEcb, decrypt, false);
BENCHMARK(BM_RecordRoundTrip);

} // namespace
