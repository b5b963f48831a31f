// Measures one coin click through the real main window, with the repaint it causes, after a history of 0 to 100,000 clicks.
//
// The answer line grows with every click, so a click must not cost more the longer a game
// goes on. Each benchmark case builds the windows as start-up does (offscreen), plays H clicks
// quickly, then times single clicks: the click itself (the handlers, the hidden fields, the
// answer line and the coins) plus the event processing that lays out and repaints what the
// click changed, until the window's backing store is flushed. A paint counter on the answer
// line and the coin buttons proves that the repaint really ran inside the timed interval.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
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
            if (std::find(memos_.begin(), memos_.end(), watched) != memos_.end()) ++memoPaints;
            else ++coinPaints;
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

    // Clicks the visible button of the cell, as a person would.
    void click(int cell) {
        TBitBtn* front = Form1->coinButton(puzzle::frontButton(cell));
        TBitBtn* button = front->isHidden() ? Form1->coinButton(puzzle::backButton(cell)) : front;
        button->click();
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
    int late = 0;  // clicks whose repaint needed more than one round of event processing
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
    state.counters["answer_chars"] = static_cast<double>(r.answerChars);
}

BENCHMARK(BM_CoinClick)
    ->ArgName("history")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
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
    const Result* base = rows.front().history == 0 ? &rows.front() : nullptr;
    std::printf("\nOne coin click, layout and repaint included: median of %d clicks, median run of %d\n\n",
                kSamples, kRuns);
    std::printf("%9s %13s %12s %10s %10s %11s %10s %12s %5s\n", "history", "answer chars", "median us",
                "p90 us", "click() us", "repaint us", "ratio H=0", "paints m/c", "late");
    for (const Result& r : rows) {
        char ratio[32] = "-";
        if (base && base->median > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", r.median / base->median);
        char paintsText[32];
        std::snprintf(paintsText, sizeof paintsText, "%.1f/%.1f", r.memoPaints, r.coinPaints);
        std::printf("%9ld %13ld %12.1f %10.1f %10.1f %11.1f %10s %12s %5d\n", r.history, r.answerChars, r.median,
                    r.p90, r.clickMedian, r.repaintMedian, ratio, paintsText, r.late);
    }
    std::printf("\npaints m/c: paint events per click on the answer line / on the coin buttons; late:\n"
                "clicks whose repaint needed more than one round of event processing.\n");
    const Result& last = rows.back();
    if (base && last.history > 0) {
        const double ratio = last.median / base->median;
        std::printf("\nAt %ld clicks: %.1f us, %.2fx the empty game. Goal (within 2x and under 1 ms): %s.\n",
                    last.history, last.median, ratio, ratio <= 2.0 && last.median < 1000.0 ? "met" : "MISSED");
        std::printf("Floor (under 16 ms): %s.\n", last.median < 16000.0 ? "met" : "MISSED");
    }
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
