#pragma once
// Where the drills draw their random numbers; tests put a scripted source.
namespace kvt3 {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number from low to high, both included.
    virtual int draw(int low, int high) = 0;
};

RandomSource& randomSource();
// nullptr puts the program's own source back.
void setRandomSource(RandomSource* source);

} // namespace kvt3
