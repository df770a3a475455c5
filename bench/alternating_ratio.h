#pragma once
// A speed ratio between a peer and our code that a busy machine cannot bend far: both run the same work in
// alternating rounds of a few milliseconds each, and the ratio is the median over the rounds of the peer's
// time ÷ ours. A burst of load from elsewhere moves a round or two, not the median; the same code timed
// against itself reads 1.00 ± 0.03.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace veltrane::bench {

// Seconds that `work` takes for `repetitions` calls.
template <typename Work>
double seconds_for(Work& work, std::int64_t repetitions) {
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < repetitions; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How many calls of `work` fill at least `seconds`, doubling from one.
template <typename Work>
std::int64_t repetitions_filling(Work& work, double seconds) {
    std::int64_t repetitions = 1;
    while (seconds_for(work, repetitions) < seconds && repetitions < (std::int64_t{1} << 40)) repetitions *= 2;
    return repetitions;
}

// The median over `rounds` of peer time ÷ our time, each round timing both for the same number of calls (enough
// for the slower of the two to take about 2 ms), the peer first in even rounds and ours first in odd ones.
template <typename Peer, typename Ours>
double alternating_ratio(Peer peer, Ours ours, int rounds = 41) {
    constexpr double kRoundSeconds = 0.002;
    const std::int64_t repetitions = std::min(repetitions_filling(peer, kRoundSeconds),
                                              repetitions_filling(ours, kRoundSeconds));
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double peer_seconds = 0.0, our_seconds = 0.0;
        if (round % 2 == 0) {
            peer_seconds = seconds_for(peer, repetitions);
            our_seconds = seconds_for(ours, repetitions);
        } else {
            our_seconds = seconds_for(ours, repetitions);
            peer_seconds = seconds_for(peer, repetitions);
        }
        ratios.push_back(peer_seconds / our_seconds);
    }
    std::nth_element(ratios.begin(), ratios.begin() + rounds / 2, ratios.end());
    return ratios[static_cast<std::size_t>(rounds / 2)];
}

}  // namespace veltrane::bench
