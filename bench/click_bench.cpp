// SPDX-License-Identifier: MIT
// Measures one coin click through the real main window, with the repaint it causes, after a history of 0 to
// 30,000 clicks.
//
// The answer line grows with every click, and a click with it. Each benchmark case builds the
// windows as start-up does (offscreen), plays H
// clicks quickly, then times single clicks: the click itself (the mouse press and release on the
// coin, the handlers, the hidden fields, the answer line and the coins) plus the event processing
// that lays out and repaints what the click changed, until the window's backing store is flushed.
// A paint counter on the answer line and the coin buttons proves that the repaint really ran
// inside the timed interval. In the same run it times what Qt's own text box would cost: setPlainText of the
// same answer on a plain QPlainTextEdit shaped like the answer line, with its repaint.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "Unit1.h"
#include "puzzle/board.h"
#include "startup.h"

namespace {

// Timed clicks per history length: enough for a stable median and 90th percentile.
constexpr int kSamples = 301;
// Untimed clicks with full event processing before timing, so that the first timed click does
// not pay for work left over from the history.
constexpr int kWarmUp = 20;
// Each history is played this many times, in separate windows, and the table shows the median
// of the runs' medians: another process on the machine can slow one run down.
constexpr int kRuns = 3;
// During the history, posted events are processed this often so the queue stays bounded
// without paying for a repaint after every click.
constexpr int kHistoryBatch = 500;

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Counts paint events on the answer line's viewport and on the coin buttons: a timed click is
// only valid when the repaint it causes happened within the timed interval.
class PaintCounter : public QObject {
public:
    void watch(QObject* object, bool coin) {
        object->installEventFilter(this);
        (coin ? coins_ : memos_).push_back(object);
    }
    void reset() { memoPaints = coinPaints = 0; }

    int memoPaints = 0;
    int coinPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (std::find(memos_.begin(), memos_.end(), watched) != memos_.end())
                ++memoPaints;
            else
                ++coinPaints;
        }
        return false;
    }

private:
    std::vector<QObject*> memos_;
    std::vector<QObject*> coins_;
};

// The windows plus a model of the board, so that no click ever solves the puzzle (a solved
// board ignores clicks, and the history would stop growing).
class Game {
public:
    Game() : position_(puzzle::Position::initial()) {
        windows_ = std::make_unique<Windows>();
        if (!QTest::qWaitForWindowExposed(Form1)) {
            std::fputs("bench-click: the main window was never exposed\n", stderr);
            std::exit(1);
        }
        QApplication::processEvents();
    }

    // A pseudo-random cell whose click does not solve the board. Each cell turns over a
    // different set of coins, so at most one cell can solve it: the next one never does.
    int nextCell() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        int cell = static_cast<int>(state_ % puzzle::kCellCount) + 1;
        puzzle::Position after = position_;
        after.click(cell);
        if (after.solved()) cell = cell % puzzle::kCellCount + 1;
        return cell;
    }

    // Clicks the visible button of the cell, as a person would: with the mouse, which takes the
    // focus from the answer line to the coin.
    void click(int cell) {
        TBitBtn* front = Form1->coinButton(puzzle::frontButton(cell));
        TBitBtn* button = front->isHidden() ? Form1->coinButton(puzzle::backButton(cell)) : front;
        QTest::mouseClick(button, Qt::LeftButton);
        position_.click(cell);
        ++clicks_;
    }

    long clicks() const { return clicks_; }

private:
    std::unique_ptr<Windows> windows_;
    puzzle::Position position_;
    std::uint32_t state_ = 2463534242U;
    long clicks_ = 0;
};

double percentile(std::vector<double> v, double p);

// A plain QPlainTextEdit with the answer line's place, size, font, frame, scroll bar and
// wrapping, in a window of its own: what Qt itself needs to show a new answer.
class BareLine {
public:
    BareLine() {
        window_.resize(Form1->size());
        edit_ = new QPlainTextEdit(&window_);
        edit_->setGeometry(Form1->Memo1->geometry());
        edit_->setFont(Form1->Memo1->font());
        edit_->setFrameShape(QFrame::NoFrame);
        edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        window_.show();
        if (!QTest::qWaitForWindowExposed(&window_)) {
            std::fputs("bench-click: the bare text box was never exposed\n", stderr);
            std::exit(1);
        }
        paints_.watch(edit_->viewport(), false);
    }

    // Median time of setPlainText with the event processing that repaints it, alternating
    // between the answer line's text and the one the next click would give.
    double median(const QString& answer, int samples) {
        edit_->setWordWrapMode(Form1->Memo1->wordWrapMode());
        const qsizetype colon = answer.indexOf(QLatin1Char(':'));
        const QString next = QString::number(answer.left(colon).toLong() + 1) + answer.mid(colon) +
                             (answer.size() > colon + 1 ? QStringLiteral(",7") : QStringLiteral("7"));
        std::vector<double> times;
        for (int i = -kWarmUp; i < samples; ++i) {
            paints_.reset();
            const auto t0 = Clock::now();
            edit_->setPlainText(i % 2 ? answer : next);
            QApplication::processEvents();
            QElapsedTimer wait;
            wait.start();
            while (paints_.memoPaints == 0 && wait.elapsed() < 1000)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            if (i >= 0) times.push_back(microseconds(Clock::now() - t0));
        }
        return percentile(times, 0.5);
    }

private:
    QWidget window_;
    QPlainTextEdit* edit_ = nullptr;
    PaintCounter paints_;
};

// One timed click: the click, then the event processing it needs. Kept out of line under a
// stable name so that a profiler can count exactly this work, for example
//   valgrind --tool=callgrind --toggle-collect='*timedClick*' bench-click
// Returns the moment the click's own handlers had finished.
[[gnu::noinline]] Clock::time_point timedClick(Game& game, int cell) {
    game.click(cell);
    const auto clicked = Clock::now();
    // Delivers what the click posted: the update request that lays out the answer line,
    // paints the dirty widgets and flushes the backing store.
    QApplication::processEvents();
    return clicked;
}

struct Result {
    long history = 0;
    long answerChars = 0;
    double median = 0, p90 = 0, clickMedian = 0, repaintMedian = 0;
    double bareMedian = 0;  // setPlainText of the same answer on a plain QPlainTextEdit
    int late = 0;           // clicks whose repaint needed more than one round of event processing
    double memoPaints = 0, coinPaints = 0;
};
std::map<long, std::vector<Result>> results;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_CoinClick(benchmark::State& state) {
    const long history = state.range(0);
    Game game;
    PaintCounter paints;
    paints.watch(Form1->Memo1->viewport(), false);
    for (int n = 1; n <= puzzle::kButtonCount; ++n) paints.watch(Form1->coinButton(n), true);

    for (long i = 0; i < history; ++i) {
        game.click(game.nextCell());
        if ((i + 1) % kHistoryBatch == 0) QApplication::processEvents();
    }
    for (int i = 0; i < kWarmUp; ++i) {
        game.click(game.nextCell());
        QApplication::processEvents();
    }

    std::vector<double> total, clickOnly, repaint;
    total.reserve(kSamples);
    int late = 0;
    long memoPaints = 0, coinPaints = 0;
    for (auto _ : state) {
        const int cell = game.nextCell();
        paints.reset();
        const auto t0 = Clock::now();
        const auto t1 = timedClick(game, cell);
        // Seven cells turn over, so seven newly shown buttons must paint, and the answer line.
        if (paints.memoPaints == 0 || paints.coinPaints < 7) {
            ++late;
            QElapsedTimer wait;
            wait.start();
            while ((paints.memoPaints == 0 || paints.coinPaints < 7) && wait.elapsed() < 1000)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        }
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        total.push_back(microseconds(t2 - t0));
        clickOnly.push_back(microseconds(t1 - t0));
        repaint.push_back(microseconds(t2 - t1));
        memoPaints += paints.memoPaints;
        coinPaints += paints.coinPaints;
    }

    // Every click must have counted: a solved board or a lost click would make the history
    // shorter than it claims.
    const long expected = game.clicks();
    if (Form1->Edit2->text().toLong() != expected || !Form1->Panel1->isHidden()) {
        state.SkipWithError("the window did not count every click");
        return;
    }

    Result r;
    r.history = history;
    r.answerChars = static_cast<long>(Form1->Memo1->text().size());
    r.bareMedian = BareLine().median(Form1->Memo1->text(), kSamples);
    r.median = percentile(total, 0.5);
    r.p90 = percentile(total, 0.9);
    r.clickMedian = percentile(clickOnly, 0.5);
    r.repaintMedian = percentile(repaint, 0.5);
    r.late = late;
    const auto n = static_cast<double>(std::max<std::size_t>(1, total.size()));
    r.memoPaints = static_cast<double>(memoPaints) / n;
    r.coinPaints = static_cast<double>(coinPaints) / n;
    results[history].push_back(r);

    state.counters["median_us"] = r.median;
    state.counters["click_us"] = r.clickMedian;
    state.counters["repaint_us"] = r.repaintMedian;
    state.counters["bare_set_us"] = r.bareMedian;
    state.counters["answer_chars"] = static_cast<double>(r.answerChars);
}

BENCHMARK(BM_CoinClick)
    ->ArgName("history")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Iterations(kSamples)
    ->Repetitions(kRuns)
    ->DisplayAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The run whose median is the median of the runs' medians.
const Result& medianRun(std::vector<Result> runs, std::vector<Result>& keep) {
    std::sort(runs.begin(), runs.end(), [](const Result& a, const Result& b) { return a.median < b.median; });
    keep.push_back(runs[(runs.size() - 1) / 2]);
    return keep.back();
}

void printTable() {
    if (results.empty()) return;
    std::vector<Result> rows;
    rows.reserve(results.size());
    for (const auto& [history, runs] : results) medianRun(runs, rows);
    std::printf("\nOne coin click, layout and repaint included: median of %d clicks, median run of %d\n\n",
                kSamples, kRuns);
    std::printf("%9s %13s %11s %10s %10s %11s %12s %11s %5s\n", "history", "answer chars", "click us",
                "p90 us", "click() us", "repaint us", "bare set us", "paints m/c", "late");
    for (const Result& r : rows) {
        char paintsText[32];
        std::snprintf(paintsText, sizeof paintsText, "%.1f/%.1f", r.memoPaints, r.coinPaints);
        std::printf("%9ld %13ld %11.1f %10.1f %10.1f %11.1f %12.1f %11s %5d\n", r.history, r.answerChars,
                    r.median, r.p90, r.clickMedian, r.repaintMedian, r.bareMedian, paintsText, r.late);
    }
    std::printf(
        "\nbare set: setPlainText of the same answer on a plain QPlainTextEdit, with its repaint;\n"
        "paints m/c: paint events per click on the answer line / on the coin buttons; late: clicks\n"
        "whose repaint needed more than one round of event processing.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Runs without a display; an explicit platform (xcb under Xvfb, say) is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program's name; the options are Google Benchmark's.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    setUpLook(app);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}
