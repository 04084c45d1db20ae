// The tables of tree documents, row by row against small documents whose records and
// nodes are known by hand: levels found from the level tables, the successor and the
// kind of each extremum, parents found from the children, the widths of the levels
// and the times of the positions; and the refusals of documents with nothing to
// export or a damaged layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "core/WavFixtures.h"
#include "io/ExportDocument.h"
#include "platform/Failure.h"

using namespace varnel::io;
using namespace fixtures;

namespace {

void Load(CVarnel& record, const Bytes& file) {
    const std::string path = TestScratchPath("tree.wav");
    WriteBytes(path, file);
    varnel::ReadDocument(record, path);
}

std::vector<double> Row(const ExportTable& table, std::uint64_t r) {
    std::vector<double> v(table.fields().size());
    table.row(r, v.data());
    return v;
}

double Field(const ExportTable& table, const std::vector<double>& row, const std::string& name) {
    for (std::size_t f = 0; f < table.fields().size(); ++f)
        if (table.fields()[f].name == name) return row[f];
    ADD_FAILURE() << "no field " << name;
    return 0;
}

std::string FailureOf(const CVarnel& record) {
    try {
        DocumentTable(record, {}, {});
    } catch (const varnel::Failure& failure) {
        return failure.what();
    }
    return "";
}

}  // namespace

TEST(ExportTrees, MaximaTreeRecordsWithLevelSuccessorAndKind) {
    CVarnel record;
    Load(record, StereoMaximaTree());
    const auto table = DocumentTable(record, StretchPlace{2, 3}, {});
    ASSERT_EQ(table->rows(), 10u);
    struct Expected {
        int channel, level, record;
        double pos, mid, diff;
        int kind, next;
    };
    const Expected rows[] = {
        {1, 0, 0, 1, 2, -2.0, 1, 1},  {1, 0, 1, 3, 4, 2.0, -1, 2}, {1, 0, 2, 5, 6, -1.5, 1, 3},
        {1, 0, 3, 7, 0, 1.5, -1, 0},  {1, 1, 4, 1, 3, -3.0, 1, 5}, {1, 1, 5, 5, 7, 3.0, -1, 4},
        {2, 0, 0, 2, 4, 1.0, -1, 1},  {2, 0, 1, 6, 8, 1.0, -1, 0}, {2, 1, 2, 0, 2, -1.0, 1, 3},
        {2, 1, 3, 4, 6, -1.0, 1, 2},
    };
    for (std::uint64_t r = 0; r < 10; ++r) {
        const auto v = Row(*table, r);
        const Expected& e = rows[r];
        EXPECT_EQ(Field(*table, v, "channel"), e.channel) << r;
        EXPECT_EQ(Field(*table, v, "level"), e.level) << r;
        EXPECT_EQ(Field(*table, v, "record"), e.record) << r;
        EXPECT_EQ(Field(*table, v, "pos"), e.pos) << r;
        EXPECT_EQ(Field(*table, v, "mid"), e.mid) << r;
        EXPECT_EQ(Field(*table, v, "diff"), e.diff) << r;
        EXPECT_EQ(Field(*table, v, "kind"), e.kind) << r;
        EXPECT_EQ(Field(*table, v, "next"), e.next) << r;
        // Source sample first + pos x interval at 8000 Hz.
        EXPECT_DOUBLE_EQ(Field(*table, v, "time"), (2 + e.pos * 3) / 8000.0) << r;
        // Level l of L = 2 is smoothed at l / 3; the narrow kernel's sigma over the
        // 8-sample extent is 4^level / sqrt(-2 ln 1e-10), in source samples x 3.
        const double sigma = std::pow(4.0, e.level / 3.0) / std::sqrt(-2 * std::log(1e-10));
        EXPECT_DOUBLE_EQ(Field(*table, v, "smoothing"), e.level / 3.0);
        EXPECT_NEAR(Field(*table, v, "width"), sigma, 1e-12) << r;
        EXPECT_NEAR(Field(*table, v, "width_time"), sigma * 3 / 8000, 1e-15) << r;
    }
    // Rows taken many at a time (across levels and channels) are the rows one by one.
    const std::size_t width = table->fields().size();
    for (std::uint64_t first = 0; first < 10; ++first)
        for (std::size_t count = 1; first + count <= 10; ++count) {
            std::vector<double> batch(count * width);
            table->rowsFrom(first, count, batch.data());
            for (std::size_t k = 0; k < count; ++k)
                EXPECT_EQ(std::vector<double>(batch.begin() + k * width, batch.begin() + (k + 1) * width),
                          Row(*table, first + k))
                    << first << " " << count;
        }
}

TEST(ExportTrees, FullTreeNodesWithParentsAndLeaves) {
    CVarnel record;
    Load(record, StereoFullTree());
    const auto table = DocumentTable(record, {}, {});
    ASSERT_EQ(table->rows(), 7u);  // 3 x 4 / 2 - 1 nodes, then 3 x 2 / 2 - 1
    struct Expected {
        int channel, node, parent, child0, leaf;
        double scaleCoarse;
    };
    const Expected rows[] = {{1, 0, -1, 2, 0, 1.0}, {1, 1, -1, -1, 1, 1.0}, {1, 2, 0, -1, 1, 0.5}, {1, 3, 0, -1, 1, 0.5},
                             {1, 4, 0, -1, 1, 0.5}, {2, 0, -1, -1, 1, 1.0}, {2, 1, -1, -1, 1, 1.0}};
    for (std::uint64_t r = 0; r < 7; ++r) {
        const auto v = Row(*table, r);
        const Expected& e = rows[r];
        EXPECT_EQ(Field(*table, v, "channel"), e.channel) << r;
        EXPECT_EQ(Field(*table, v, "node"), e.node) << r;
        EXPECT_EQ(Field(*table, v, "parent"), e.parent) << r;
        EXPECT_EQ(Field(*table, v, "child0"), e.child0) << r;
        EXPECT_EQ(Field(*table, v, "leaf"), e.leaf) << r;
        EXPECT_EQ(Field(*table, v, "scale_coarse"), e.scaleCoarse) << r;
        EXPECT_EQ(Field(*table, v, "scale_fine"), e.scaleCoarse / 2) << r;
        EXPECT_EQ(Field(*table, v, "mid2_coarse"), 3) << r;
        EXPECT_EQ(Field(*table, v, "mid_coarse"), 1.5) << r;
        EXPECT_EQ(Field(*table, v, "mid_fine"), 2.5) << r;
    }
    // At scale 1.0 the wide kernel smooths at level log2(2) = 1: sigma = (16 / 2) /
    // sqrt(-2 ln 1e-4) samples of the 16-sample stretch (extent 32 doubled positions).
    const auto top = Row(*table, 0);
    EXPECT_NEAR(Field(*table, top, "width_coarse"), 8 / std::sqrt(-2 * std::log(1e-4)), 1e-12);
    EXPECT_NEAR(Field(*table, top, "width_coarse_time"), 8 / std::sqrt(-2 * std::log(1e-4)) / 22050, 1e-15);
}

TEST(ExportTrees, DocumentsWithNothingToExportOrADamagedLayoutAreRefused) {
    {
        CVarnel empty;  // never read: no samples
        EXPECT_EQ(FailureOf(empty), "Nothing to export: the document holds no samples.");
    }
    {
        CVarnel silent;
        Load(silent, CanonicalPcm({1, 1, 11025, 16}, Bytes{}));
        EXPECT_EQ(FailureOf(silent), "Nothing to export: the document holds no samples.");
    }
    {
        // A level table that points beyond its records after the document was read
        // (the table reads only through checked layouts).
        CVarnel tree;
        Load(tree, MonoOneLevelTree());
        varnel::StoreU32(tree.pBuffer.data() + varnel::kTreeHeadersSize, 0, 7);
        EXPECT_EQ(FailureOf(tree).rfind("Damaged tree document: ", 0), 0u) << FailureOf(tree);
    }
}
