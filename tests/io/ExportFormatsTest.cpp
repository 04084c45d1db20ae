// The three writers over one small table, read back by independent readers: the same
// numbers in all three (integers exact, reals to the last bit, values that are not
// finite as null in JSON), the meta escaped so that any file name survives, and the
// extension rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "io/ExportFormats.h"
#include "platform/Failure.h"
#include "support/ExportReaders.h"
#include "support/JsonValue.h"
#include "support/ScratchFiles.h"

using namespace varnel::io;
using testfx::Json;

namespace {

// Three fields, four rows: an index, a real that needs all 17 digits, and a real
// column with a NaN and infinities.
class SmallTable final : public ExportTable {
public:
    SmallTable() {
        meta.push_back(MetaItem::Text("source", "odd \"name\"\\with\nline.wav"));
        meta.push_back(MetaItem::Group("parameters", {MetaItem::Number("levels", 192)}));
        figures.push_back({"deg_channel1", -1.25});
        figures.push_back({"korr_channel1", std::nan("")});
    }
    const std::vector<ExportField>& fields() const override { return fields_; }
    std::uint64_t rows() const override { return 4; }
    void row(std::uint64_t r, double* v) const override {
        static const double odd[] = {0.1, -1.0 / 3.0, 1e300, -0.0};
        static const double special[] = {std::numeric_limits<double>::infinity(), std::nan(""),
                                         -std::numeric_limits<double>::infinity(), 2.5};
        v[0] = static_cast<double>(r) - 1;  // -1 ... 2
        v[1] = odd[r];
        v[2] = special[r];
    }

private:
    std::vector<ExportField> fields_ = {{"index", "", true, true}, {"value", "s", false, true},
                                        {"special", "", false, false}};
};

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(ExportFormats, AllThreeFormatsHoldTheSameNumbers) {
    const SmallTable table;
    const std::string base = testfx::TestScratchPath("small");
    WriteExport(table, ExportFormat::Csv, base + ".csv");
    WriteExport(table, ExportFormat::Json, base + ".json");
    WriteExport(table, ExportFormat::Npy, base + ".npy");

    const auto json = testfx::ParseJson(Text(testfx::ReadBytes(base + ".json")));
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["meta"]["source"].text, "odd \"name\"\\with\nline.wav");
    EXPECT_EQ((*json)["meta"]["parameters"]["levels"].number, 192);
    EXPECT_EQ((*json)["figures"]["deg_channel1"].number, -1.25);
    EXPECT_EQ((*json)["figures"]["korr_channel1"].type, Json::Type::Null);
    EXPECT_EQ((*json)["rows"].number, 4);
    ASSERT_EQ((*json)["fields"].items.size(), 3u);
    EXPECT_EQ((*json)["fields"].items[1]["unit"].text, "s");
    EXPECT_FALSE((*json)["fields"].items[2]["exact"].boolean);

    const testfx::ReadTable csv = testfx::ReadCsv(Text(testfx::ReadBytes(base + ".csv")));
    const testfx::ReadTable npy = testfx::ReadNpy(testfx::ReadBytes(base + ".npy"));
    EXPECT_EQ(csv.names, (std::vector<std::string>{"index", "value", "special"}));
    EXPECT_EQ(npy.names, csv.names);
    ASSERT_EQ(csv.rows, 4u);
    ASSERT_EQ(npy.rows, 4u);
    // The source name with its line feed stays one comment line.
    EXPECT_EQ(csv.comments.front(), "source: odd \"name\"\\with line.wav");
    EXPECT_NE(std::find(csv.comments.begin(), csv.comments.end(), "recovered from 16-bit samples: special"),
              csv.comments.end());

    std::vector<double> expected(3);
    for (std::uint64_t r = 0; r < 4; ++r) {
        table.row(r, expected.data());
        for (std::size_t f = 0; f < 3; ++f) {
            const std::string& name = csv.names[f];
            const double fromJson = testfx::JsonColumn(*json, name)[r];
            for (const double got : {csv.columns.at(name)[r], npy.columns.at(name)[r]}) {
                if (std::isnan(expected[f]))
                    EXPECT_TRUE(std::isnan(got)) << name << r;
                else
                    EXPECT_EQ(got, expected[f]) << name << " row " << r;
            }
            if (std::isfinite(expected[f]))
                EXPECT_EQ(fromJson, expected[f]) << name << " row " << r;
            else
                EXPECT_TRUE(std::isnan(fromJson)) << "JSON null for " << name << " row " << r;
        }
    }
    EXPECT_TRUE(std::signbit(npy.columns.at("value")[3]));  // -0.0 kept to the bit
}

TEST(ExportFormats, TheExtensionChoosesTheFormat) {
    struct Case {
        const char* path;
        std::optional<ExportFormat> format;
    };
    for (const Case& c : {Case{"a.csv", ExportFormat::Csv}, Case{"dir/a.JSON", ExportFormat::Json},
                          Case{"a.b.npy", ExportFormat::Npy}, Case{"a.txt", std::nullopt},
                          Case{"noextension", std::nullopt}, Case{"dir.csv/file", std::nullopt},
                          Case{"a.csv.gz", std::nullopt}})
        EXPECT_EQ(FormatOfPath(c.path), c.format) << c.path;
}

// A folder that does not exist: the failure names the file, and nothing is left.
TEST(ExportFormats, AFileThatCannotBeWrittenIsAFailure) {
    const std::string path = "/nonexistent-varnel-folder/out.json";
    try {
        WriteExport(SmallTable(), ExportFormat::Json, path);
        FAIL() << "no failure";
    } catch (const varnel::Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Failed to write " + path);
    }
}
