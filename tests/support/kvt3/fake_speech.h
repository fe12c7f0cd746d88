#pragma once
// The program's speech object, kvt::currentSpeech(), made at once on a
// recording fake engine for one test; the speech set-up is put back when it
// goes.
#include "fake_media.h"

#include <kvt3/base/globals.h>
#include <kvt3/base/services.h>

namespace kvt3::test {

struct FakeSpeech : kvt::test::FakeSpeech {
    FakeSpeech() : kvt::test::FakeSpeech(false) { kvt3::connectSpeech(); }
    ~FakeSpeech() { kvt3::releaseSpeech(); }
    FakeSpeech(const FakeSpeech&) = delete;
    FakeSpeech& operator=(const FakeSpeech&) = delete;
};

} // namespace kvt3::test
