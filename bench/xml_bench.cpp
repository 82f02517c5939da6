// XML reader benchmark: a texts file of N strings, one per line, parsed into
// elements that each know their line and column. The time per byte should
// stay flat as N grows (the reader is linear in the size of the file).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/xml.h"

namespace {

std::string TextsFile(int strings) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<stringresources><strings>\n";
    for (int i = 0; i < strings; ++i)
        text += "<string id=\"T" + std::to_string(i) + "\"><en>Text</en><de>Text</de><fr>Texte</fr></string>\n";
    text += "</strings></stringresources>\n";
    return text;
}

void BM_ParseTextsFile(benchmark::State& state) {
    const std::string text = TextsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::XmlParseResult parsed = engine::ParseXml(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseTextsFile)->RangeMultiplier(4)->Range(625, 40000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
