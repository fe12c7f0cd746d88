#pragma once
// The drills' random source for one test: answers the draws from a list (the
// lowest value once it is used up) and records what was asked.
#include <kvt3/drills/random.h>

#include <QList>
#include <utility>

namespace kvt3::test {

struct ScriptedRandom : kvt3::RandomSource {
    QList<int> answers;
    QList<std::pair<int, int>> asked;
    ScriptedRandom() { kvt3::setRandomSource(this); }
    ~ScriptedRandom() override { kvt3::setRandomSource(nullptr); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;
    int draw(int low, int high) override {
        asked.append({low, high});
        return answers.isEmpty() ? low : answers.takeFirst();
    }
};

} // namespace kvt3::test
