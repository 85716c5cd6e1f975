#!/usr/bin/env python3
"""Prints the benchmark report of scripts/bench.sh: the machine, then one Markdown table of the figures.

    bench/table.py BUILD_DIR

reads BUILD_DIR/results/*.json (Google Benchmark's JSON output of game_bench, render_bench,
shop_bench and host_bench; file_log_bench --json; hyperfine's of the whole process) and
BUILD_DIR's CMake files for the compiler. A peer is
measured in the same run as the figure beside it; ratio = motoflip / peer.
"""

import json
import os
import platform
import re
import sys
from pathlib import Path

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


class Results:
    """The benchmarks of one program's JSON output, by name without the /iterations:... suffix."""

    def __init__(self, path):
        data = json.loads(path.read_text())
        self.by_name = {b["run_name"].split("/")[0]: b for b in data["benchmarks"]}

    def __getitem__(self, name):
        bench = self.by_name.get(name)
        if bench is None:
            raise SystemExit(f"bench: no result for {name}")
        if bench.get("error_occurred"):
            raise SystemExit(f"bench: {name} failed: {bench.get('error_message', '')}")
        return bench


def seconds(bench):
    """The mean time of one iteration, in seconds."""
    return bench["real_time"] * UNIT_SECONDS[bench["time_unit"]]


def fmt_time(s):
    """Three significant digits in the largest unit that keeps one before the point."""
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if s >= scale:
            v = s / scale
            return (f"{v:.0f}" if v >= 100 else f"{v:.1f}" if v >= 10 else f"{v:.2f}") + " " + unit
    return f"{s / 1e-9:.0f} ns"


def fmt_count(n):
    return f"{n:,.0f}"


def fmt_mib(kib):
    return f"{kib / 1024:.1f} MiB"


def fmt_ratio(a, b):
    if not b:
        return "–"
    r = a / b
    return (f"{r:.0f}" if r >= 10 else f"{r:.2f}" if r >= 0.1 else f"{r:.2g}") + "×"


def medians_beside(what, ours, peer_name, peer):
    """A row of median / p99 beside a peer's, with the ratio of the medians."""
    return (what, f"{fmt_time(ours['median_s'])} / {fmt_time(ours['p99_s'])}", peer_name,
            f"{fmt_time(peer['median_s'])} / {fmt_time(peer['p99_s'])}",
            fmt_ratio(ours["median_s"], peer["median_s"]))


def machine(build_dir):
    cpu = platform.processor() or platform.machine()
    cpuinfo = Path("/proc/cpuinfo")
    if cpuinfo.exists():
        match = re.search(r"^model name\s*:\s*(.+)$", cpuinfo.read_text(), re.M)
        if match:
            cpu = match.group(1).strip()
    cores = len(os.sched_getaffinity(0))
    mem = ""
    meminfo = Path("/proc/meminfo")
    if meminfo.exists():
        match = re.search(r"^MemTotal:\s*(\d+) kB", meminfo.read_text(), re.M)
        if match:
            mem = f"{int(match.group(1)) / 1024 / 1024:.1f} GiB memory, "
    system = platform.system()
    os_release = Path("/etc/os-release")
    if os_release.exists():
        match = re.search(r'^PRETTY_NAME="?([^"\n]+)"?$', os_release.read_text(), re.M)
        if match:
            system = match.group(1)
    compiler = "unknown compiler"
    for found in Path(build_dir, "CMakeFiles").glob("*/CMakeCXXCompiler.cmake"):
        text = found.read_text()
        cid = re.search(r'set\(CMAKE_CXX_COMPILER_ID "([^"]*)"\)', text)
        version = re.search(r'set\(CMAKE_CXX_COMPILER_VERSION "([^"]*)"\)', text)
        if cid and version:
            name = {"GNU": "g++", "Clang": "clang++"}.get(cid.group(1), cid.group(1))
            compiler = f"{name} {version.group(1)}"
    # Google Benchmark notes the load average as each program starts.
    loads = [json.loads(f.read_text())["context"].get("load_avg", [0.0])[0]
             for f in sorted(Path(build_dir, "results").glob("*.json"))
             if f.stem not in ("file_log", "start")]
    load = f"; load average {min(loads):.1f} to {max(loads):.1f} during the run" if loads else ""
    return (f"Machine: {cpu}, {cores} cores, {mem}{system} (Linux {platform.release()}), "
            f"{compiler}, Release build{load}")


def rows(results_dir):
    game = Results(results_dir / "game.json")
    hour = Results(results_dir / "hour.json")["BM_AnHourOfPlay"]
    render = Results(results_dir / "render.json")
    shop = Results(results_dir / "shop.json")
    host = json.loads((results_dir / "host.json").read_text())
    start_runs = json.loads((results_dir / "start.json").read_text())
    file_log = json.loads((results_dir / "file_log.json").read_text())

    frame = game["BM_AutopilotFrame"]
    own = game["BM_PhysicsAndBehavioursOfTheGameWorld"]
    steps_per_frame = frame["fixedStepsPerFrame"]
    fixed_step = own["physics_median_s"] + own["fixed_median_s"]
    simulation = fixed_step * steps_per_frame + own["handlers_median_s"]
    yield ("Game frame, headless: the autopilot riding, every system but drawing (median)",
           fmt_time(frame["median_s"]),
           "the same world's physics and behaviours: a fixed step (PhysicsSystem "
           f"{fmt_time(own['physics_median_s'])}, FixedUpdate {fmt_time(own['fixed_median_s'])}) "
           f"× {steps_per_frame:.2f} steps a frame + Update and OnGUI "
           f"({fmt_time(own['handlers_median_s'])}), medians",
           fmt_time(simulation), fmt_ratio(frame["median_s"], simulation))

    for size, minute in (("540x960", True), ("1080x1920", False)):
        drawn = game[f"BM_GameFrameSoftware{size}"]
        span = "a minute" if minute else "ten seconds"
        yield (f"Frame drawn by the software renderer at {size.replace('x', ' x ')}, game scene, "
               f"{span} of the autopilot riding: median / p99 / slowest",
               " / ".join(fmt_time(drawn[k]) for k in ("median_s", "p99_s", "max_s")), "", "", "")
        yield (f"Peak resident memory while drawing at {size.replace('x', ' x ')}",
               fmt_mib(drawn["peakKiB"]), "", "", "")
        yield (f"Sprites rasterised while drawing at {size.replace('x', ' x ')} ("
               f"{span} of the race), a minute's rate: sprites / texels",
               f"{fmt_count(drawn['rasterisedPerMinute'])} / "
               f"{drawn['rasterisedTexelsPerMinute'] / 1e6:.1f} M",
               "its second half; rasterising took "
               f"{drawn['rasterisingSecondsPerMinute']:.2f} s of a core a minute over the whole",
               f"{fmt_count(drawn['secondHalfRasterisedPerMinute'])} / "
               f"{drawn['secondHalfRasterisedTexelsPerMinute'] / 1e6:.1f} M", "")
    synthetic = render["BM_WorldFrameSoftware540x960"]
    raw = render["BM_RawSdlFrame540x960"]
    yield medians_beside("Frame drawn by the software renderer at 540 x 960, 200 glowing sprites, "
                         "road, 300 particles: median / p99", synthetic,
                         "raw SDL drawing as many copies and triangles with the same renderer", raw)
    yield medians_beside("Shop frame, headless, with a key that moves the focus (everything a "
                         "press could reach looked up): median / p99",
                         game["BM_ShopFrameWithAFocusKey"],
                         "the shop's frame with no key, median / p99", game["BM_ShopFrame"])

    for what, name in (("opening the shop from the menu (the tap's two frames and half a "
                        "second after it)", "BM_ShopOpening"),
                       ("of the game's first frames and a race's first second, the start "
                        "screen's play button tapped at once", "BM_RaceRightAfterTheStart")):
        slowest = game[name]
        yield (f"Slowest frame {what}, drawn by the software renderer at 540 x 960 in frames "
               f"paced at 60 a second: median / slowest of {slowest['iterations']:.0f} runs",
               f"{fmt_time(slowest['median_s'])} / {fmt_time(slowest['max_s'])}", "", "", "")

    ui = {(b["elements"], int(b["run_name"].rsplit("change:", 1)[1])): seconds(b)
          for b in host["benchmarks"] if b["run_name"].startswith("BM_UiFrame/")}
    for change, what in ((0, "the UI standing, a finger pressing, moving and letting go"),
                         (1, "one element moved every frame, so that element is laid out again "
                             "every frame"),
                         (2, "one element shown or hidden every frame, so the whole UI is built "
                             "and laid out again every frame")):
        extra = max(n for n, c in ui if c == change)
        per_element = (ui[(extra, change)] - ui[(0, change)]) / extra
        # + 0.0: a difference lost in the noise prints as 0.0, not -0.0.
        yield (f"Cost of an extra active UI element a frame ({extra:,.0f} elements against "
               f"none), {what}", f"{round(per_element * 1e9, 1) + 0.0:.1f} ns", "", "", "")

    process = {r["command"]: r for r in start_runs["results"]}
    game_start = next(r for c, r in process.items() if c != "true")
    floor = process["true"]
    yield ("Whole process of `motoflip --headless --frames 2` (hyperfine, from exec to exit): "
           "mean / median",
           f"{fmt_time(game_start['mean'])} / {fmt_time(game_start['median'])}",
           "`true`, mean / median", f"{fmt_time(floor['mean'])} / {fmt_time(floor['median'])}",
           "")

    start = game["BM_StartToFirstInteractiveFrame"]
    yield ("Start to first interactive frame: engine, content, start scene and "
           f"{start['frames']:.0f} frames, until the play button takes a tap; "
           f"median / slowest of {start['iterations']} starts",
           f"{fmt_time(start['median_s'])} / {fmt_time(start['max_s'])}", "", "", "")

    for what, key, fmt in (("live scene objects", "liveObjects", fmt_count),
                           ("resident memory (RSS)", "rssKiB", fmt_mib),
                           ("peak resident memory", "peakKiB", fmt_mib)):
        at_1, at_60 = hour[key + "_1min"], hour[key + "_60min"]
        yield (f"An hour of play, {what} at 1 min", fmt(at_1), "at 60 min", fmt(at_60),
               fmt_ratio(at_1, at_60))

    by_id = {(r["id"], r["threads"]): r for r in file_log["rows"]}
    lost = [r["name"] for r in file_log["rows"] if not r["allKept"]]
    if lost:
        raise SystemExit(f"bench: lines missing from the file of: {', '.join(lost)}")
    for threads in (1, 8):
        ours = by_id[("file_log", threads)]
        for peer_id, peer_name in (("spdlog_flushed", "spdlog async, flushed per line"),
                                   ("spdlog_buffered", "spdlog async, buffered")):
            peer = by_id[(peer_id, threads)]
            yield (f"File log, {threads} thread{'s' if threads > 1 else ''}: "
                   "time per line on the calling thread",
                   f"{fmt_count(ours['nsPerLineCall'])} ns", peer_name,
                   f"{fmt_count(peer['nsPerLineCall'])} ns",
                   fmt_ratio(ours["nsPerLineCall"], peer["nsPerLineCall"]))
            yield (f"File log, {threads} thread{'s' if threads > 1 else ''}: "
                   "lines per second, all in the file",
                   fmt_count(ours["linesPerSecond"]), peer_name, fmt_count(peer["linesPerSecond"]),
                   fmt_ratio(ours["linesPerSecond"], peer["linesPerSecond"]))

    for what, name in (("in races of 100 gems, the journal folded between races as the game "
                        "does", "BM_GemBalanceSaveInRaces"),
                       ("5,000 in a row, SQLite folding its journal itself", "BM_GemBalanceSave")):
        gems = game[name]
        yield (f'"GEMS" write: a gem\'s balance committed to the SQLite store, {what}: '
               "median / p99 / slowest",
               " / ".join(fmt_time(gems[k]) for k in ("median_s", "p99_s", "max_s")), "", "", "")

    cached = shop["BM_ShopRefresh_CipherCache"]
    uncached = shop["BM_ShopRefresh_NoCipherCache"]
    yield (f"Shop refresh, {cached['items']:.0f} item views, with the cipher cache",
           fmt_time(seconds(cached)), "without the cache", fmt_time(seconds(uncached)),
           fmt_ratio(seconds(cached), seconds(uncached)))


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: bench/table.py BUILD_DIR")
    build_dir = Path(sys.argv[1])
    table = list(rows(build_dir / "results"))
    print(machine(build_dir))
    print()
    print("| figure | motoflip | peer, same run | peer | ratio |")
    print("|---|---:|---|---:|---:|")
    for row in table:
        print("| " + " | ".join(row) + " |")
    lines = json.loads((build_dir / "results" / "file_log.json").read_text())["lines"]
    print()
    print(f"ratio = motoflip / peer. The file log writes {fmt_count(lines)} lines a run, shared "
          "among the threads.")


if __name__ == "__main__":
    main()
