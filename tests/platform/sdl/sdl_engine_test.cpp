// The SDL backend's speech synthesiser on its own: a German noun rendered into audible samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/engine.h"

TEST(SpeechEngine, rendersDasMaedchenAsSpeech)
{
    const int32_t rate = engineopen();
    ASSERT_GT(rate, 0) << "the synthesiser or its German voice is not installed";
    // The library sets the process's character type as it starts; the window's keyboard reads
    // German letters under the one it was opened with (this program never sets one: "C").
    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), "C");
    std::vector<int16_t> pcm;
    const bool ok = enginerender(
        "das M\xc3\xa4"
        "dchen",
        [](const int16_t *s, size_t n, void *user) {
            auto *out = static_cast<std::vector<int16_t> *>(user);
            out->insert(out->end(), s, s + n);
            return true;
        },
        &pcm);
    ASSERT_TRUE(ok);
    const double seconds = double(pcm.size()) / rate;
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 2.0);
    double sum = 0;
    int peak = 0, clipped = 0;
    for (int16_t v : pcm) {
        sum += double(v) * v;
        peak = std::max(peak, std::abs(int(v)));
        clipped += v == 32767 || v == -32768;
    }
    const double rms = std::sqrt(sum / double(pcm.size()));
    EXPECT_GT(rms, 500) << "silence";
    EXPECT_GT(peak, 4000);
    EXPECT_EQ(clipped, 0);

    // A sink that says stop ends the rendering after its first piece.
    int pieces = 0;
    enginerender(
        "das M\xc3\xa4"
        "dchen",
        [](const int16_t *, size_t, void *user) {
            ++*static_cast<int *>(user);
            return false;
        },
        &pieces);
    EXPECT_EQ(pieces, 1);
}
