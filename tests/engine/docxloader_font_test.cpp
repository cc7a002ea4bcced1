/*
 * Checks the .docx wrap when real font metrics are available. A global test environment creates a
 * QGuiApplication before any test runs, so defaultFont measures text instead of estimating it.
 * Each expectation is computed independently: QFontMetrics measures Calibri, falling back to
 * Carlito, and wrapParagraph from the fixture breaks the lines. The result is compared with what
 * docxXmlToText produces for the same words. A final test runs extraction on several threads and
 * requires each to get the same wrapped text.
 */
#include "engine/defaultfont.h"
#include "engine/docxloader.h"
#include "engine/support/documentfixture.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <memory>
#include <string>
#include <thread>
#include <vector>

// With a QGuiApplication (offscreen) the .docx wrap measures with real font metrics.

namespace {

class GuiApplication : public ::testing::Environment {
public:
    // argc and argv are members so they outlive the application, as Qt requires of the values
    // passed to its constructor.
    void SetUp() override { app = std::make_unique<QGuiApplication>(argc, argv); }
    void TearDown() override { app.reset(); }

private:
    int argc = 1;
    char name[16] = "docx_font_test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
};

// gtest takes ownership of the environment, and registering it during static initialisation puts
// it in place before the tests run.
const auto* const kApplication = ::testing::AddGlobalTestEnvironment(new GuiApplication);

// Measures the way the document's text is meant to be measured, independently of the loader.
std::function<int(const std::string&)> metricsOf(int points)
{
    QFont font;
    font.setFamilies({QStringLiteral("Calibri"), QStringLiteral("Carlito")});
    font.setPointSize(points);
    // The shared_ptr lets every copy of the returned function use one metrics object.
    auto metrics = std::make_shared<QFontMetrics>(font);
    return [metrics](const std::string& w) {
        return metrics->horizontalAdvance(QString::fromUtf8(w.data(), int(w.size())));
    };
}

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

std::string toWindows1252(std::string text)
{
    // Converts only the UTF-8 é to its single Windows-1252 byte; every other byte passes through
    // unchanged.
    for (size_t at = text.find("\xC3\xA9"); at != std::string::npos; at = text.find("\xC3\xA9", at))
        text.replace(at, 2, "\xE9");
    return text;
}

std::string extract(const std::string& xml)
{
    ByteBuffer out;
    // A failed extraction returns a marker string, so the comparison reports it instead of reading
    // a null buffer.
    if (docxXmlToText(xml.data(), xml.size(), &out) != 0)
        return "<no content>";
    return std::string(out.data, out.length);
}

TEST(DocxFont, CalibriOrItsMetricTwinIsMeasured)
{
    defaultFont font;
    ASSERT_TRUE(font.measures());
    const QString family = QFontInfo(font.font).family();
    EXPECT_TRUE(family == QLatin1String("Calibri") || family == QLatin1String("Carlito")) << family.toStdString();
    EXPECT_EQ(font.width("search", 6), metricsOf(11)("search"));
    font.setSize(24);
    EXPECT_EQ(font.width("search", 6), metricsOf(24)("search"));
    EXPECT_GT(font.width("search", 6), metricsOf(11)("search"));
}

struct WrapCase {
    const char* name;
    int points;
    std::string runProperties;
};

void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocxMeasuredWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(DocxMeasuredWrap, BreaksWhereTheMetricsSay)
{
    const auto words = sampleWords(300);
    // The run properties go inside the run before its text, so they size that run's words.
    const std::string xml = docxDocument("<w:p><w:pPr/><w:r>" + GetParam().runProperties + "<w:t>" + joined(words)
                                         + "</w:t></w:r></w:p>");
    const std::string expected = toWindows1252(wrapParagraph(words, metricsOf(GetParam().points)));
    EXPECT_EQ(extract(xml), expected);
    // More than five line breaks shows that the paragraph actually wrapped.
    EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 5);
}

// w:sz is in half points: 24 gives 12 points, and 61 is expected to measure as 30.
const WrapCase kWrapCases[] = {
    {"DefaultSize", 11, ""},
    {"RunOfTwelvePoints", 12, "<w:rPr><w:sz w:val=\"24\"/></w:rPr>"},
    {"RunOfThirtyPoints", 30, "<w:rPr><w:sz w:val=\"61\"/></w:rPr>"},
};

INSTANTIATE_TEST_SUITE_P(Sizes, DocxMeasuredWrap, ::testing::ValuesIn(kWrapCases),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(DocxFont, ThreadsMeasureWithTheirOwnMetrics)
{
    const auto words = sampleWords(400);
    const std::string xml = docxDocument("<w:p><w:r><w:t>" + joined(words) + "</w:t></w:r></w:p>");
    const std::string expected = toWindows1252(wrapParagraph(words, metricsOf(11)));
    // Each thread writes only its own preallocated element, so no two threads share a result
    // string.
    std::vector<std::string> results(6);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&xml, &result] {
            for (int i = 0; i < 5; ++i)
                result = extract(xml);
        });
    // Results are read only after every thread has joined.
    for (auto& t : threads)
        t.join();
    for (const auto& result : results)
        EXPECT_EQ(result, expected);
}

} // namespace
