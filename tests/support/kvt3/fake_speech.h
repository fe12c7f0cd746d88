#pragma once
// The program's speech object on a recording fake engine, for one test, with
// the globals' tts pointer following it; the speech set-up is put back when
// it goes. Make it after resetGlobals().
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
