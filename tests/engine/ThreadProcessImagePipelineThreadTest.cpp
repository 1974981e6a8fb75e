// The batch run reads the next image ahead and encodes beside the next image's adjustments: what the owner sees
// (hand-overs, questions, sentences, outputs) keeps the order of one image after another, and a kill leaves only
// complete files.
#include "ProcessRunOwner.h"

#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QDir>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

QStringList filesOnlyIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A run whose adjustments fail for the source named "d.png".
class FailsOnD : public ThreadProcessImage
{
protected:
    void AdjustForOutput(const FolderItem& source, PictureRef& picture, bool alphaCapable, bool smoothScaling) override
    {
        if (source.Name() == QStringLiteral("d.png"))
            throw std::runtime_error("no");
        ThreadProcessImage::AdjustForOutput(source, picture, alphaCapable, smoothScaling);
    }
};

struct MixedSources
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    std::vector<FolderItem> sources;
    TWSettings settings;

    MixedSources()
    {
        for (const char* name : { "a.png", "bad.png", "c.png", "d.png", "e.png", "f.png" }) {
            if (QString(name) == "bad.png")
                ImageFixtures::WriteBytes(src.file(name), "no picture");
            else
                ImageFixtures::WritePng(src.file(name), ImageFixtures::Pattern(64, 48));
            sources.emplace_back(src.file(name));
        }
        ImageFixtures::WriteBytes(dest.file("c.png"), "old c");
        settings.NewFormatKind = 1;
    }
};

} // namespace

TEST(ThreadProcessImagePipelineThread, TheOwnerSeesOneImageAfterAnother)
{
    MixedSources fixture;
    ProcessRunOwner owner;
    owner.answers = { ProcessRunOwner::Answer { 0, false } };
    QStringList seen; // status lines, questions and the sentence count at each hand-over
    owner.onHandOver = [&](ThreadProcessImage& worker, const ProcessRunOwner::HandOver& h) {
        if (h.reason == 2 || h.major.startsWith("Processing image"))
            seen << QString::number(h.reason) + " " + h.major.section("... ", 1) + " "
                    + QString::number(worker.ErrorMessages.size()) + " " + filesOnlyIn(fixture.dest.path()).join(',');
    };
    auto worker = ProcessRunOwner::Batch<FailsOnD>(fixture.settings, fixture.sources, fixture.dest.path());
    ASSERT_TRUE(owner.Run(worker));
    // At each hand-over the images before are written in full and their sentences are there.
    EXPECT_EQ(seen,
        QStringList({ "-1 a.png 0 c.png", "-1 c.png 1 a.png,c.png", "2 c.png 1 a.png,c.png",
            "-1 d.png 1 a.png,c.1.png,c.png", "-1 e.png 2 a.png,c.1.png,c.png", "-1 f.png 2 a.png,c.1.png,c.png,e.png",
            "-1 f.png 2 a.png,c.1.png,c.png,e.png,f.png" }))
        << qPrintable(seen.join(" | "));
    EXPECT_EQ(worker->ErrorMessages,
        QStringList({ "Failed to load file: " + fixture.src.file("bad.png") + " (Not a PNG file)",
            "Skipped \"d.png\" as an unknown error occured." }));
    EXPECT_EQ(filesOnlyIn(fixture.dest.path()), QStringList({ "a.png", "c.1.png", "c.png", "e.png", "f.png" }));
    EXPECT_TRUE(worker->Finished());
}

TEST(ThreadProcessImagePipelineThread, AKillOrStopDropsTheReadAheadAndLeavesOnlyCompleteFiles)
{
    for (bool kill : { true, false }) {
        MixedSources fixture;
        ProcessRunOwner owner;
        owner.answers = { ProcessRunOwner::Answer { 3, false } }; // Stop at the taken name of c.png
        owner.onHandOver = [&](ThreadProcessImage& worker, const ProcessRunOwner::HandOver& h) {
            if (kill && h.major.endsWith("c.png"))
                worker.Kill();
        };
        auto worker = ProcessRunOwner::Batch(fixture.settings, fixture.sources, fixture.dest.path());
        ASSERT_TRUE(owner.Run(worker));
        ThreadVBK::JoinAll();
        EXPECT_EQ(filesOnlyIn(fixture.dest.path()), QStringList({ "a.png", "c.png" })) << kill;
        EXPECT_FALSE(worker->Finished() && kill);
    }
}
