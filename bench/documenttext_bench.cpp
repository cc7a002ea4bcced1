/*
 * Benchmarks plain-text extraction from Word body XML and from a spreadsheet sheet, both built in
 * memory beforehand so only the parsing is timed. documentXml gives each paragraph alignment and
 * bold run elements around forty words, and the sheet gives each row one shared-string cell and
 * three styled numeric cells. Throughput counts the input XML once per iteration.
 */
#include "engine/docxloader.h"
#include "engine/xlsxloader.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

// Document text extraction from XML already in memory (no archive, no font: the estimate).

namespace {

std::string documentXml(int paragraphs)
{
    std::string xml = "<?xml version=\"1.0\"?><w:document><w:body>";
    for (int p = 0; p < paragraphs; ++p) {
        xml += "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">";
        // Word numbers wrap at 997 so the vocabulary stays bounded, e.g. paragraph 30, word 5
        // gives 1205 % 997 = 208.
        for (int w = 0; w < 40; ++w)
            xml += "word" + std::to_string((p * 40 + w) % 997) + " ";
        xml += "</w:t></w:r></w:p>";
    }
    return xml + "</w:body></w:document>";
}

void DocxXmlToText(benchmark::State& state)
{
    const std::string xml = documentXml(int(state.range(0)));
    for (auto _ : state) {
        // A fresh buffer each iteration, so every run also pays for growing its output.
        ByteBuffer out;
        benchmark::DoNotOptimize(docxXmlToText(xml.data(), xml.size(), &out));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(DocxXmlToText)->Arg(100)->Arg(5000);

void XlsxSheetToText(benchmark::State& state)
{
    const int rows = int(state.range(0));
    std::string sheet = "<worksheet><sheetData>";
    for (int r = 0; r < rows; ++r) {
        sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
        // The shared-string index r % 100 always falls within the hundred strings built below.
        sheet += "<c t=\"s\"><v>" + std::to_string(r % 100) + "</v></c>";
        sheet += "<c s=\"3\"><v>" + std::to_string(r * 7) + "</v></c>";
        sheet += "<c s=\"4\"><v>" + std::to_string(r) + ".25</v></c>";
        sheet += "<c s=\"7\"><v>" + std::to_string(40000 + r % 3000) + "</v></c>";
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    std::vector<ByteBuffer> sheets(1);
    sheets[0].allocate(sheet.size());
    std::memcpy(sheets[0].data, sheet.data(), sheet.size());
    std::vector<std::string> strings;
    for (int i = 0; i < 100; ++i)
        strings.push_back("shared string " + std::to_string(i));
    for (auto _ : state) {
        ByteBuffer out;
        std::vector<TextIndexPage> pages;
        benchmark::DoNotOptimize(xlsxSheetToText(sheets, strings, &out, &pages));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sheet.size()));
}
BENCHMARK(XlsxSheetToText)->Arg(1000)->Arg(50000);

} // namespace
