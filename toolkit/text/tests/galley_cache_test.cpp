/*
 * Checks the galley cache through two calls: find, which returns the stored galley for an equal
 * job at the same scale or null, and add, which stores one. The jobs are built afresh for each
 * call, so a hit depends on equal values and not on the job's address. Hits are compared as shared
 * pointers, so the very galley that was added must come back. The second test adds drop_unused and
 * checks it against a plain model of which frame last used each label.
 */
#include "toolkit/text/galley_cache.h"

#include <gtest/gtest.h>

#include <random>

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
    // Only the colour of the one section changes; text, font and width stay equal to label 7's,
    // which is in the cache.
    other_colour.sections[0].format.color = Color32::from_premultiplied(0, 0, 0, 255);
    LayoutJob other_size = LayoutJob::simple("Label 7", {15.0f, proportional_family()}, kCacheWhite);
    LayoutJob other_width = LayoutJob::simple("Label 7", {14.0f, proportional_family()}, kCacheWhite, 40.0f);
    EXPECT_EQ(cache.find(label_job(7), 2.0f, 1), nullptr);
    for (const LayoutJob& job : {other_colour, other_size, other_width}) EXPECT_EQ(cache.find(job, 1.0f, 1), nullptr);
}

TEST(GalleyCache, OverManyFramesKeepsExactlyTheGalleysUsedInTheFrameBefore) {
    GalleyCache cache;
    constexpr int kGalleyLabels = 700;
    // The fixed seed gives the same draws on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<std::shared_ptr<const Galley>> laid_out(kGalleyLabels);
    std::vector<uint64_t> used_frame(kGalleyLabels, 0);
    // Starting at 2 keeps the initial used_frame of 0 from counting as the frame before, since 0 +
    // 1 is not 2.
    for (uint64_t frame = 2; frame < 40; ++frame) {
        cache.drop_unused(frame);
        size_t expected_size = 0;
        for (int i = 0; i < kGalleyLabels; ++i) expected_size += laid_out[i] && used_frame[i] + 1 == frame;
        ASSERT_EQ(cache.size(), expected_size) << frame;
        for (int i = 0; i < kGalleyLabels; ++i) {
            if (rng() % 3 != 0) continue;  // each label is drawn in about a third of the frames
            // Worked out before find and before used_frame changes. A label last used in frame 5
            // is kept in frame 6, but in frame 7 it must miss and be laid out again.
            const bool kept = laid_out[i] && used_frame[i] + 1 == frame;
            const auto found = cache.find(label_job(i), 1.0f, frame);
            ASSERT_EQ(found, kept ? laid_out[i] : nullptr) << "label " << i << " frame " << frame;
            if (!found) {
                laid_out[i] = galley_for(label_job(i), 1.0f);
                cache.add(laid_out[i], frame);
            }
            // Set on a hit as well as after an add: finding a galley has to count as using it, or
            // the next drop_unused would remove it.
            used_frame[i] = frame;
        }
    }
}

}  // namespace
}  // namespace veltrane::toolkit
