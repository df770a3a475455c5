/*
 * Checks the network's arithmetic and its stored coefficients separately. Hand-made tables with a
 * few non-zero weights make the input standardisation, the input limit, the tanh units and the
 * output scale computable by hand. The confidence tests feed standardised levels straight into the
 * three terms and their combination, and also confirm that a confidence of 0 leaves the network
 * without an answer. The last two tests pin one row, the size and the value range of each shipped
 * table. Inputs 0 to 13 are levels, 14 to 16 the range side ratios and 17 the overall side ratio.
 */
#include "engine/assist/tonal_fit_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/test_support/non_finite.h"

namespace veltrane {
namespace {

using veltrane::test_support::kNaN;

// The standardisation of level k + 1 (offset a, scale s): z = (level + a)·s.
constexpr std::array<std::array<double, 2>, kTonalFitLevels> kStandardisation = {{
    {3.08203125, 0.112060546875}, {-9.1953125, 0.256591796875}, {-7.74609375, 0.287353515625},
    {-6.99609375, 0.357421875},   {-5.6171875, 0.382080078125}, {-3.36328125, 0.32177734375},
    {-1.55859375, 0.30810546875}, {1.34375, 0.36474609375},     {3.87890625, 0.410400390625},
    {5.38671875, 0.396728515625}, {6.01171875, 0.345947265625}, {8.19921875, 0.315673828125},
    {9.65234375, 0.266845703125}, {11.03515625, 0.201416015625},
}};

// Features whose standardised levels are the given z and whose side ratios are all neutral (inputs 0).
TonalFeatures features_with_z(const std::array<double, kTonalFitLevels>& z) {
    TonalFeatures features;
    // Inverts z = (level + a)·s to level = z/s - a. The 14 values fill groups 1 to 14; groups 0
    // and 15 keep their default of 0.
    for (size_t k = 0; k < z.size(); ++k)
        features.levels[k + 1] = z[k] / kStandardisation[k][1] - kStandardisation[k][0];
    features.active_groups = 16;
    // Each ratio is the negated offset of its own standardisation, so (ratio + offset)·scale is
    // exactly 0 whatever the scale.
    features.side_ratios = {-24.05859375, -12.0546875, -10.40625};
    features.side_ratio = -15.984375;
    return features;
}

TEST(TonalFitConfidence, NeutralMaterialIsFullyTrusted) {
    const std::array<double, kTonalFitLevels> z{};
    const ConfidenceTerms terms = confidence_terms(z);
    // With every z at 0 the terms reach their largest values: 3.15/1.1 = 2.8636, 2.45/1.15 =
    // 2.1304 and 4.8·0.5 = 2.4. All exceed 1, so the combination is capped at 1.
    EXPECT_NEAR(terms.curvature, 2.8636, 1e-4);
    EXPECT_NEAR(terms.distance, 2.1304, 1e-4);
    EXPECT_DOUBLE_EQ(terms.extreme, 2.4);
    EXPECT_EQ(combined_confidence(terms), 1.0);
    EXPECT_NEAR(standardised_levels(features_with_z(z))[5], 0.0, 1e-12);
}

TEST(TonalFitConfidence, OneExtremeGroupGivesNoAnswer) {
    for (double extreme : {4.8, -4.8, 7.0}) {
        std::array<double, kTonalFitLevels> z{};
        // The extreme term is (4.8 - |z|)·0.5, which is 0 at either sign of 4.8 and -1.1 at 7,
        // where the combined value is held at 0.
        z[6] = extreme;
        EXPECT_EQ(combined_confidence(confidence_terms(z)), 0.0) << extreme;
        TonalFitTables tables;
        EXPECT_FALSE(tonal_fit_network(features_with_z(z), tables)) << extreme;
    }
}

TEST(TonalFitConfidence, ATermThatIsNotANumberGivesWayToTheOthers) {
    struct Case {
        ConfidenceTerms terms;
        double confidence;
    };
    // The expected confidence is the smallest term that is a number, limited to 0..1. NaN takes
    // each position in turn because a plain minimum depends on argument order when NaN is
    // involved. With no number left the answer is 0, not full confidence.
    const Case cases[] = {
        {{kNaN, 0.5, 2.0}, 0.5},  {{2.0, kNaN, 0.7}, 0.7}, {{0.3, 2.0, kNaN}, 0.3},
        {{0.4, 0.6, 0.2}, 0.2},   {{-1.0, 3.0, 3.0}, 0.0}, {{kNaN, kNaN, kNaN}, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(combined_confidence(c.terms), c.confidence)
            << c.terms.curvature << " " << c.terms.distance << " " << c.terms.extreme;
}

TEST(TonalFitNetwork, AppliesTheStatedScalesToAHandMadeTable) {
    // Only unit 0 of each table is non-zero. z0 = 4 is clamped to the input limit 3.5; the low side ratio
    // gives x14 = 0.5 and the overall side ratio x17 = -1.
    TonalFitTables tables;
    // Hidden weights count in 1/4096, so 2048 means 0.5 and the bias of 1000 about 0.244. Output
    // weights count in 1/1024 dB.
    tables.hidden[0][0] = 2048;   // x0
    tables.hidden[0][14] = 4096;  // x14
    tables.hidden[0][17] = -1024; // x17
    tables.hidden[0][18] = 1000;  // bias
    tables.output[0][0] = 2048;   // h0
    tables.output[0][24] = -512;  // bias

    std::array<double, kTonalFitLevels> z{};
    z[0] = 4.0;
    TonalFeatures features = features_with_z(z);
    // Solves x = (ratio + offset)·scale for the ratio: x14 becomes 0.5 and, on the next line, x17
    // becomes -1. The negative weight of x17 therefore adds 1024 to the sum.
    features.side_ratios[0] = 0.5 / 0.0927734375 - 24.05859375;
    features.side_ratio = -1.0 / 0.10595703125 - 15.984375;

    // Confidence must come from the unclamped z0 = 4. Using the network's clamped 3.5 would make
    // the extreme term (4.8 - 3.5)·0.5 = 0.65 instead of 0.4.
    const auto raw = tonal_fit_network(features, tables);
    ASSERT_TRUE(raw);
    // h0 = tanh((1000 + 2048·3.5 + 4096·0.5 + 1024) / 4096) = tanh(2.744140625) = 0.991764...
    // o0 = (-512 + 2048·h0) · 4 / 4096 = 1.483528...
    EXPECT_NEAR(raw->outputs[0], 1.4835283, 1e-6);
    for (int i = 1; i < kTonalFitOutputs; ++i) EXPECT_EQ(raw->outputs[static_cast<size_t>(i)], 0.0);
    // c1 = (3.15 - 4/12)/1.1 = 2.56, c2 = (2.45 - sqrt(16/14))/1.15 = 1.20, c3 = (4.8 - 4)·0.5 = 0.4.
    EXPECT_NEAR(raw->confidence, 0.4, 1e-12);
}

TEST(TonalFitNetwork, ReadsEachSideRatioThroughItsOwnStandardisation) {
    // Unit j's only weight reads input 14 + j; the output weight of unit j is 1024 (o = tanh(x)·1 dB).
    TonalFitTables tables;
    for (int j = 0; j < 4; ++j) {
        // A hidden weight of 4096 is exactly 1, so unit j yields tanh of its input unchanged.
        tables.hidden[static_cast<size_t>(j)][static_cast<size_t>(14 + j)] = 4096;
        tables.output[static_cast<size_t>(j)][static_cast<size_t>(j)] = 1024;
    }
    TonalFeatures features = features_with_z({});
    // The targets 1, -2, 40 and 0.25 differ, so an offset or scale taken from the wrong ratio
    // shows up in an output.
    features.side_ratios = {-24.05859375 + 1.0 / 0.0927734375, -12.0546875 - 2.0 / 0.10009765625,
                            -10.40625 + 40.0 / 0.096435546875};  // x16 far past the limit
    features.side_ratio = -15.984375 + 0.25 / 0.10595703125;
    const auto raw = tonal_fit_network(features, tables);
    ASSERT_TRUE(raw);
    EXPECT_NEAR(raw->outputs[0], std::tanh(1.0), 1e-9);
    EXPECT_NEAR(raw->outputs[1], std::tanh(-2.0), 1e-9);
    // The tolerance is tight enough to tell tanh(3.5), about 0.998, from the 1.0 that an unlimited
    // input of 40 would give.
    EXPECT_NEAR(raw->outputs[2], std::tanh(3.5), 1e-9);
    EXPECT_NEAR(raw->outputs[3], std::tanh(0.25), 1e-9);
}

TEST(TonalFitCoefficients, UnitsZeroHoldTheFixedRows) {
    // Comparing whole rows in order, with the bias last, catches a shifted, transposed or
    // reordered table that the size and range checks would let through.
    const TonalFitTables& tables = tonal_fit_tables();
    const std::array<int16_t, 19> hidden0 = {-830, -11,  713,  321,  -580, -34,   -628,  -464, -164, 158,
                                             -555, 465,  -226, -451, 4441, 4158, -6496, -1199, -6179};
    const std::array<int16_t, 25> output0 = {-878, 607,  194,  -75,  -181, -49,  -131, 904,  -142,
                                             -829, -118, 1341, 249,  185,  1429, 244,  -327, -115,
                                             370,  1102, -353, -571, -1120, -382, -559};
    EXPECT_EQ(tables.hidden[0], hidden0);
    EXPECT_EQ(tables.output[0], output0);
}

TEST(TonalFitCoefficients, HaveTheStatedShapeAndRanges) {
    const TonalFitTables& tables = tonal_fit_tables();
    EXPECT_EQ(sizeof tables.hidden, 912u);  // 24 units × (18 weights + bias) × 2 bytes
    EXPECT_EQ(sizeof tables.output, 250u);  // 5 units × (24 weights + bias) × 2 bytes
    // The tables hold 24·19 + 5·25 = 581 values, so more than 500 non-zero ones leaves room for
    // some genuine zeros.
    int non_zero = 0;
    for (const auto& row : tables.hidden)
        for (int16_t v : row) {
            EXPECT_GE(v, -8504);
            EXPECT_LE(v, 9344);
            non_zero += v != 0;
        }
    for (const auto& row : tables.output)
        for (int16_t v : row) {
            EXPECT_GE(v, -2957);
            EXPECT_LE(v, 3296);
            non_zero += v != 0;
        }
    EXPECT_GT(non_zero, 500);  // a fitted set, not an empty table
}

}  // namespace
}  // namespace veltrane
