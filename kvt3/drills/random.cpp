#include "random.h"

#include <QRandomGenerator>

namespace kvt3 {

namespace {
class SystemRandom : public RandomSource {
public:
    int draw(int low, int high) override {
        // bounded excludes its upper end, so high + 1 keeps high drawable, as draw promises.
        return int(QRandomGenerator::global()->bounded(low, high + 1));
    }
};

SystemRandom& systemRandom() {
    static SystemRandom source;
    return source;
}

// Starts as null, so the system source is used until a test installs its own.
RandomSource* g_source = nullptr;
} // namespace

RandomSource& randomSource() {
    return g_source ? *g_source : systemRandom();
}

void setRandomSource(RandomSource* source) {
    g_source = source;
}

} // namespace kvt3
