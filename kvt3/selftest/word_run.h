#pragma once
// The word list read aloud, its wav files played round, and the list
// recorded to wav files, over the program's voice. The window supplies the
// waits, the stop requests and what is shown, so a run needs neither
// widgets nor real time.
#include <QString>

#include <functional>
#include <optional>

namespace rt {
class GridData;
}

namespace kvt {
class Speech;
struct SpeechResult;
} // namespace kvt

namespace kvt3 {

// What a run reads from the window's controls and the speech settings. It
// is read again at each point a run uses one, as the user may change them
// while it runs.
struct WordRunInputs {
    int passes = 1;        // 次数
    int seconds = 1;       // 间隔
    bool spell = false;    // 拼读
    QString pattern;       // 拼读's pattern: "1", "2" or "3"
    bool meanings = false; // the second column too
    bool mixed = true;     // 混合语音: a word's own recording where it has one
    int volume = 100;
    int rate = 0;
    int quality = 1; // of the recorded files
    int voice = 1;   // the English voice (index1)
    int output = 1;  // index2
    int chinese = 1; // the voice of the meanings (index3)
    int silent = 1;  // the voice that speaks the pauses' markup (index4)
    QString wavFolder, programFolder;
};

struct WordRunHooks {
    std::function<WordRunInputs()> inputs;
    // A pause of ms milliseconds; false ends the run.
    std::function<bool(int ms)> wait;
    // A stop asked for: the run ends at its next check.
    std::function<bool()> stopped;
    // The set-up calls went through; the rows come next.
    std::function<void()> started;
    std::function<void(int row)> showRow;
    std::function<void(int done, int count)> progress;
    // A word's wav file played, or said where it has none.
    std::function<kvt::SpeechResult(const QString& word)> playWav;
    // A failed speech call, named by the control the user pressed; the run
    // ends after it. A recording collects its failures instead.
    std::function<void(const kvt::SpeechResult& result, const QString& control)> failed;
};

enum class RunEnd { Done, Stopped, Failed };

struct RecordResult {
    bool finished = false;
    QString failure; // the text of the last failure, empty when none
};

enum class PauseTurn { Failed, NotReading, Paused, Resumed };

class WordRun {
public:
    // Without speech (null) only 连播wav, 暂停 and 停止朗读 run: the wav files
    // still play, nothing is said. The others need it.
    WordRun(kvt::Speech* speech, WordRunHooks hooks);

    // 间隔连播: each pass reads each row's word, spelt on pass 1 letter by
    // letter and later at once, and its meaning in the Chinese voice, with
    // the interval before each. Rows removed meanwhile end the pass.
    RunEnd readAloud(const rt::GridData& rows);
    // 连播wav: each word's wav file played n times, spelt and its meaning
    // said, round the list until stopped.
    RunEnd playRound(const rt::GridData& rows);
    // 录音: the list into one file or a file per word, every part waited for
    // so it lands in order, pauses as silence. A failure ends the file,
    // returns to the speakers and is handed back, never reported.
    RecordResult record(const rt::GridData& rows, const QString& where, bool single);
    // A failure of another control while a recording runs: shown with it.
    void noteFailure(const kvt::SpeechResult& result);

    // 朗读句子: the sentence at once, cutting what is spoken.
    bool speakSentence(const QString& text);
    // 暂停 and 继续, only while a sentence is read.
    PauseTurn pauseOrResume(bool reading, bool pausing);
    // 停止朗读: cuts a sentence being read.
    bool cutSentence(bool reading);

private:
    // Letter by letter at rate 0 (readzm) or at -10 and back to 0 (readzm1).
    bool readzm(const QString& letters);
    bool readzm1(const QString& letters);
    // The word as 拼读's pattern says: 1 its letters, 2 the word slowly, 3
    // the letters slowly, a pause, then at rate 0.
    bool spellByPattern(const QString& word, const std::function<bool()>& pauseBetween);
    const WordRunInputs& now();
    bool ok(const kvt::SpeechResult& result, const QString& control);
    bool ok(const kvt::SpeechResult& result) { return ok(result, m_control); }
    bool spell(const QString& letters, int rate);
    bool sayAndWait(const QString& text);
    bool inVoice(const QString& text, int voice);
    bool recordRows(const rt::GridData& rows, const QString& where, bool single, bool& fileOpen);
    bool wait(int ms) { return m_hooks.wait(ms); }
    bool stopped() { return m_hooks.stopped && m_hooks.stopped(); }
    void started();
    void showRow(int row);
    void progress(int done, int count);

    kvt::Speech* m_tts;
    WordRunHooks m_hooks;
    WordRunInputs m_in;
    QString m_control;
    bool m_recording = false;
    QString m_failure;
};

// 朗读句子's text: the words, with their meanings when asked, passes times,
// trimmed of blanks; none when a cell was never filled or there is nothing.
std::optional<QString> wordSentence(const rt::GridData& rows, int passes, bool meanings);

// A meaning said in the Chinese voice, then back to the English one; the
// first failed call.
kvt::SpeechResult sayMeaning(kvt::Speech& speech, const QString& text, int chinese, int english);

} // namespace kvt3
