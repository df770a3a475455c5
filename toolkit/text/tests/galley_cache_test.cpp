#include "toolkit/text/galley_cache.h"

#include <gtest/gtest.h>

namespace veltrane::toolkit {
namespace {

constexpr Color32 kCacheWhite = Color32::from_premultiplied(255, 255, 255, 255);

// A stand-in galley for a label: the cache keys on the galley's job and scale, not on its rows.
std::shared_ptr<const Galley> galley_for(const LayoutJob& job, float pixels_per_point) {
    auto galley = std::make_shared<Galley>();
    galley->job = job;
    galley->pixels_per_point = pixels_per_point;
    return galley;
}

LayoutJob label_job(int i) {
    return LayoutJob::simple("Label " + std::to_string(i), {14.0f, proportional_family()}, kCacheWhite);
}

TEST(GalleyCache, KeepsEveryGalleyThroughGrowthAndTellsJobsApart) {
    GalleyCache cache;
    constexpr int kGalleyLabels = 3000;  // many times the first table's size
    std::vector<std::shared_ptr<const Galley>> kept;
    for (int i = 0; i < kGalleyLabels; ++i) {
        ASSERT_EQ(cache.find(label_job(i), 1.0f, 1), nullptr);
        kept.push_back(galley_for(label_job(i), 1.0f));
        cache.add(kept.back(), 1);
    }
    EXPECT_EQ(cache.size(), static_cast<size_t>(kGalleyLabels));
    for (int i = 0; i < kGalleyLabels; ++i) EXPECT_EQ(cache.find(label_job(i), 1.0f, 1), kept[i]) << i;

    // The same text differs by scale, colour, font size or wrap width.
    LayoutJob other_colour = label_job(7);
    other_colour.sections[0].format.color = Color32::from_premultiplied(0, 0, 0, 255);
    LayoutJob other_size = LayoutJob::simple("Label 7", {15.0f, proportional_family()}, kCacheWhite);
    LayoutJob other_width = LayoutJob::simple("Label 7", {14.0f, proportional_family()}, kCacheWhite, 40.0f);
    EXPECT_EQ(cache.find(label_job(7), 2.0f, 1), nullptr);
    for (const LayoutJob& job : {other_colour, other_size, other_width}) EXPECT_EQ(cache.find(job, 1.0f, 1), nullptr);
}

TEST(GalleyCache, DropsGalleysUnusedForAFrameAndKeepsFindingTheOthers) {
    GalleyCache cache;
    constexpr int kGalleyLabels = 1000;
    std::vector<std::shared_ptr<const Galley>> kept;
    for (int i = 0; i < kGalleyLabels; ++i) {
        kept.push_back(galley_for(label_job(i), 1.0f));
        cache.add(kept.back(), 1);
    }
    // Frame 2 uses the even labels; at frame 3 the odd ones, unused since frame 1, go.
    for (int i = 0; i < kGalleyLabels; i += 2) ASSERT_EQ(cache.find(label_job(i), 1.0f, 2), kept[i]);
    cache.drop_unused(2);
    EXPECT_EQ(cache.size(), static_cast<size_t>(kGalleyLabels));
    cache.drop_unused(3);
    EXPECT_EQ(cache.size(), static_cast<size_t>(kGalleyLabels / 2));
    for (int i = 0; i < kGalleyLabels; ++i) {
        EXPECT_EQ(cache.find(label_job(i), 1.0f, 3), i % 2 == 0 ? kept[i] : nullptr) << i;
    }
}

}  // namespace
}  // namespace veltrane::toolkit
