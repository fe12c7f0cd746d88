#pragma once
// Draws the tests script for the drills.
#include <drills/random.h>

#include <QList>

#include <utility>

// Answers the draws from a list, and records what was asked.
struct ScriptedRandom : kvt3::RandomSource {
    QList<int> answers;
    QList<std::pair<int, int>> asked;
    ScriptedRandom() { kvt3::setRandomSource(this); }
    ~ScriptedRandom() override { kvt3::setRandomSource(nullptr); }
    int draw(int low, int high) override {
        asked.append({low, high});
        return answers.isEmpty() ? low : answers.takeFirst();
    }
};
