// Cipher envelope round trip of a save-sized document: EncryptAESBase64 then
// DecryptAESBase64 of a 200 KB JSON text. Target: under 2 ms per round trip.
#include <benchmark/benchmark.h>

#include <string>

#include "shell/crypt_util.h"

namespace {

std::string MakeDocument(std::size_t size) {
    std::string doc = "{\"users\":[";
    int i = 0;
    // Stopping 64 bytes short leaves room for the last entry and the 11-byte closer. Near 200 KB
    // an entry takes 61 bytes, so a request for 204800 gives between 204747 and 204807. The
    // subtraction is unsigned, so size must be at least 64.
    while (doc.size() < size - 64) {
        doc += "{\"id\":" + std::to_string(i) + ",\"name\":\"player" + std::to_string(i) +
               "\",\"stamina\":10,\"items\":[1,2,3]},";
        ++i;
    }
    // The extra element follows the last comma, which keeps the array valid JSON.
    doc += "{\"id\":-1}]}";
    return doc;
}

const std::string kKey = "k3Yk3Yk3Yk3Yk3Yk3Yk3Yk3Yk3Yk3Y12";

void BM_EnvelopeRoundTrip200KB(benchmark::State& state) {
    const std::string doc = MakeDocument(200 * 1024);
    for (auto _ : state) {
        std::string iv;
        std::string base64 = CryptUtil::EncryptAESBase64(kKey, doc, iv);
        std::string back = CryptUtil::DecryptAESBase64(base64, kKey, iv);
        benchmark::DoNotOptimize(back);
        if (back.size() != doc.size()) state.SkipWithError("round trip lost data");
    }
    // Counts the plain text once per round trip, though it is both encrypted and decrypted.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_EnvelopeRoundTrip200KB)->Unit(benchmark::kMillisecond);

void BM_CreatePassword16(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CryptUtil::CreatePassword(16));
}
BENCHMARK(BM_CreatePassword16);

}  // namespace

BENCHMARK_MAIN();
