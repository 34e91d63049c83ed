#!/usr/bin/env python3
"""Runs every benchmark side by side and prints one table.

Usage: bench/run.py BUILD_DIR [--runs N] [--only GROUP,...]

Each figure is measured N times (11) in this one run, in turn with its
reference, so that both sides see the same machine; the table gives the
median, the minimum and the maximum, and the ratio of the medians where
there is a reference. Nothing here is a pass or fail: it measures, checks
that it measured the state it names, and prints.

--only measures some of the figures: idle (1), moving (2 and 3), startup
(4), headless (5), tirmol (6, natively), web (6 in the page, 7, and
Lighthouse's mobile scores of both pages, min(N, 3) runs each).
"""
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
RUNS = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 11
GROUPS = ("idle", "moving", "startup", "headless", "tirmol", "web")
ONLY = set(sys.argv[sys.argv.index("--only") + 1].split(",")) if "--only" in sys.argv else set(GROUPS)
if ONLY - set(GROUPS):
    sys.exit(f"bench: --only takes {','.join(GROUPS)}")
# Seconds of each CPU sample; CPU time is read in nanoseconds, per thread.
CPU_SECONDS = 4.0


def cpu_seconds(pid):
    """The CPU time of all of a process's threads so far: the scheduler's
    nanoseconds, not the 10 ms ticks of /proc/PID/stat."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that has just ended
    return total / 1e9


def start_xvfb():
    # VESKA_BENCH_DISPLAYS=FIRST-LAST keeps the virtual display to those
    # numbers (beside other servers on the machine); any free one otherwise.
    first, _, last = os.environ.get("VESKA_BENCH_DISPLAYS", "150-399").partition("-")
    for n in range(int(first), int(last or first) + 1):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            display = f":{n}"
            proc = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    return proc, display
                time.sleep(0.05)
            proc.kill()
    sys.exit("bench: cannot start Xvfb")


class Program:
    """A program in a window under the virtual display, with its bench log."""

    def __init__(self, binary, env, title, find_window=True):
        self.dir = tempfile.mkdtemp(prefix="veska-bench-")
        self.log = os.path.join(self.dir, "bench.log")
        e = dict(os.environ, **env, VESKA_BENCH_LOG=self.log)
        self.env = e
        self.title = title
        self.spawned = time.monotonic()
        self.proc = subprocess.Popen([binary], cwd=self.dir, env=e, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = None
        if find_window:
            self.find_window()

    def find_window(self):
        # Up to 10 s: on a loaded machine an OpenGL window takes a while.
        for _ in range(500):
            r = subprocess.run(["xdotool", "search", "--all", "--pid", str(self.proc.pid), "--name",
                                f"^{self.title}( |$)"], env=self.env, capture_output=True, text=True)
            if r.stdout.strip():
                self.window = r.stdout.split()[0]
                return
            time.sleep(0.02)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def geometry(self):
        """The window's size and the picture's scale and offset in it, as the
        program places it: 640x480 by a whole number, centred."""
        r = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window], env=self.env,
                           capture_output=True, text=True).stdout
        g = dict(line.split("=", 1) for line in r.split() if "=" in line)
        w, h = int(g["WIDTH"]), int(g["HEIGHT"])
        scale = max(1, min(w // 640, h // 480))
        return int(g["X"]), int(g["Y"]), w, h, scale, (w - 640 * scale) // 2, (h - 480 * scale) // 2

    def to_window(self, x, y):
        """Window coordinates of the game's screen pixel (x, y), at its centre."""
        _, _, _, _, scale, ox, oy = self.geometry()
        return str(ox + x * scale + scale // 2), str(oy + y * scale + scale // 2)

    def shot(self, path):
        """The game's 640x480 screen as it is shown, one pixel per screen pixel."""
        x, y, _, _, scale, ox, oy = self.geometry()
        raw = path + ".raw.png"
        subprocess.run(["import", "-window", "root", "-crop", f"{640 * scale}x{480 * scale}+{x + ox}+{y + oy}",
                        "+repage", raw], env=self.env, check=True)
        subprocess.run(["convert", raw, "-sample", "640x480!", path], check=True)

    def lines(self, key):
        try:
            with open(self.log) as f:
                return [l.split()[1:] for l in f if l.startswith(key + " ")]
        except FileNotFoundError:
            return []

    def stop(self, sig=signal.SIGTERM):
        if self.proc.poll() is None:
            self.proc.send_signal(sig)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def differing_pixels(a, b, skip=None):
    """Pixels that differ between two 640x480 PNGs, outside the box `skip`
    (x0, y0, x1, y1) where the pointer may be."""
    def rgb(path):
        return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    pa, pb = rgb(a), rgb(b)
    n = 0
    for i in range(0, min(len(pa), len(pb)), 3):
        x, y = (i // 3) % 640, (i // 3) // 640
        if skip and skip[0] <= x <= skip[2] and skip[1] <= y <= skip[3]:
            continue
        n += pa[i:i + 3] != pb[i:i + 3]
    return n + abs(len(pa) - len(pb)) // 3


def first_present_png(raw, png):
    """The picture of a program's first present, as its bench log wrote it
    (a line "W H", then W*H pixels of 0xAARRGGBB), as a PNG."""
    for _ in range(100):
        if os.path.exists(raw) and os.path.getsize(raw) > 20:
            break
        time.sleep(0.01)
    with open(raw, "rb") as f:
        w, h = map(int, f.readline().split())
        argb = f.read()
    if len(argb) != w * h * 4:
        return False
    rgb = bytearray()
    for i in range(0, len(argb), 4):
        b, g, r = argb[i], argb[i + 1], argb[i + 2]  # little-endian 0xAARRGGBB
        rgb += bytes((r, g, b))
    subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "8", "rgb:-", png], input=bytes(rgb), check=True)
    return True


def headless_shot(path, time_of_day="12:00:00"):
    subprocess.run([os.path.join(BUILD, "veska2-headless"), "--time", time_of_day],
                   input=f"wait 10\nshot {path}\n", text=True, capture_output=True, check=True,
                   cwd=tempfile.mkdtemp(prefix="veska-bench-"))


def wait_for_first_present(p, limit=5.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        got = p.lines("first-present")
        if got:
            return int(got[0][0]) / 1e6
        time.sleep(0.005)
    return None


def idle_cpu(binary, title, env, seconds=CPU_SECONDS, moving=False):
    """CPU of a program over `seconds`: idle, or with the pointer moving over
    the board after a click on a cell started the clock. The moving run
    checks that the clock advanced (its counter changed on the screen)."""
    p = Program(binary, env, title)
    if p.window is None:  # no window: this sample says so and counts for nothing
        p.stop()
        return float("nan"), [], False
    time.sleep(1.0)
    clock_before = None
    if moving:
        # The game's 9x9 board is at 248..391, 204..347; the seconds counter
        # at the right of the counter panel.
        p.xdotool("mousemove", "--window", p.window, *p.to_window(320, 276), "click", "1")
        time.sleep(0.2)
        clock_before = os.path.join(p.dir, "before.png")
        p.shot(clock_before)
    c0, t0 = cpu_seconds(p.proc.pid), time.monotonic()
    if moving:
        k = 0
        while time.monotonic() - t0 < seconds:
            x, y = 250 + (k * 7) % 140, 206 + (k * 3) % 140
            p.xdotool("mousemove", "--window", p.window, *p.to_window(x, y))
            k += 1
            time.sleep(0.01)
    else:
        time.sleep(seconds)
    c1, t1 = cpu_seconds(p.proc.pid), time.monotonic()
    ok = True
    if moving:
        after = os.path.join(p.dir, "after.png")
        p.shot(after)
        # The counter's digits (around 345..375, 170..185) changed: the clock ran.
        ok = counter_changed(clock_before, after)
    latencies = [int(v[0]) for v in p.lines("latency-ms")]
    p.stop()
    return 100.0 * (c1 - c0) / (t1 - t0), latencies, ok


def counter_changed(a, b):
    crop = []
    for path in (a, b):
        out = path + ".counter.png"
        subprocess.run(["convert", path, "-crop", "40x14+345+171", "+repage", out], check=True)
        crop.append(subprocess.run(["convert", out, "-depth", "8", "rgb:-"], capture_output=True,
                                   check=True).stdout)
    return crop[0] != crop[1]


def startup(binary, env, title="VESKA2", check=True):
    """Milliseconds from the process start to its first present, read from
    its log (no polling of the X server meanwhile). With `check`, the first
    present must be the complete start-up screen: a screenshot then equals
    the headless machine's start-up picture but for the pointer, and no
    second present happened before it."""
    p = Program(binary, env, title, find_window=False)
    first = wait_for_first_present(p)
    complete = True
    if check:
        shot, want = os.path.join(p.dir, "first.png"), os.path.join(p.dir, "want.png")
        complete = first is not None and first_present_png(p.log + ".first", shot)
        headless_shot(want)
        complete = complete and differing_pixels(shot, want, (300, 220, 340, 260)) == 0
    marks = {m[0]: int(m[1]) / 1e6 for m in p.lines("mark")}
    p.stop()
    return ((first - p.spawned) * 1000 if first else float("nan")), complete, marks, first, p.spawned


def tirmol_fps(binary, env, seconds=5.0):
    """TIRMOL's frames and presents per second over `seconds`, from its own
    count of key polls (one a frame) over its run."""
    p = Program(binary, env, "TIRMOL")
    if p.window is None:  # no window in time (a loaded machine): no sample
        p.stop()
        return float("nan"), float("nan")
    time.sleep(seconds)
    p.xdotool("key", "--window", p.window, "a")
    try:
        p.proc.wait(5)
    except subprocess.TimeoutExpired:
        p.stop()
    polls, presents = p.lines("key-polls"), p.lines("presents")
    if not polls or not presents:
        return float("nan"), float("nan")
    frames, micros = int(polls[0][0]), int(polls[0][1])
    return frames / (micros / 1e6), int(presents[0][0]) / (int(presents[0][1]) / 1e6)


def headless(checks):
    out = subprocess.run([os.path.join(BUILD, "bench-headless"), "--benchmark_format=json",
                          f"--benchmark_repetitions={max(RUNS, 3)}", "--benchmark_min_time=0.2"],
                         capture_output=True, text=True, check=True).stdout
    data = json.loads(out)["benchmarks"]
    figures = {}
    for b in data:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"]
        if name == "MainLoopPass":
            figures.setdefault("headless main-loop passes per second", []).append(b["items_per_second"])
            checks.setdefault("headless passes idle", []).append(b.get("idle") == 1)
        else:
            figures.setdefault(f"headless {name} (us)", []).append(b["real_time"])
    return figures


def row(name, values, unit, ref=None, goal="", difference=False, paired=False):
    """One line of the table: median, min, max; with a reference, its
    median and the ratio of the medians (or, with `difference`, the median
    of the differences of the samples taken side by side; with `paired`,
    also the median of the ratios of the samples taken in turn)."""
    values = [v for v in values if v == v]
    med = statistics.median(values) if values else float("nan")
    text = f"{name:<46} {med:>12.4g} {min(values) if values else float('nan'):>10.4g} " \
           f"{max(values) if values else float('nan'):>10.4g} {unit:<6}"
    if ref and difference:
        rmed = statistics.median(ref)
        diffs = [a - b for a, b in zip(values, ref)]
        text += f" {rmed:>10.4g} {'+' if statistics.median(diffs) >= 0 else ''}{statistics.median(diffs):>7.3f}"
    elif ref:
        rmed = statistics.median(ref)
        text += f" {rmed:>10.4g} {med / rmed if rmed else float('nan'):>8.3f}"
        if paired:
            # The median of the ratios of the samples taken one after the
            # other: what a load that comes and goes leaves of the ratio.
            ratios = [a / b for a, b in zip(values, ref) if b and a == a and b == b]
            if ratios:
                text += f" (pairs {statistics.median(ratios):.3f}, {min(ratios):.3f}..{max(ratios):.3f})"
    else:
        text += f" {'':>10} {'':>8}"
    return text + f"  {goal}"


def web(what, *args):
    """A figure of the browser build, from bench/web_bench.mjs."""
    site = os.path.join(os.path.dirname(BUILD), "build-web", "site")
    out = subprocess.run(["node", os.path.join(os.path.dirname(__file__), "web_bench.mjs"), site, what, *map(str, args)],
                         capture_output=True, text=True)
    if out.returncode != 0:
        print(f"bench: web {what}: {out.stderr.strip()[-300:]}", file=sys.stderr)
        return None
    return json.loads(out.stdout)


def lighthouse(runs):
    """Both pages' Lighthouse mobile scores, from bench/lighthouse.mjs."""
    site = os.path.join(os.path.dirname(BUILD), "build-web", "site")
    out = subprocess.run(["node", os.path.join(os.path.dirname(__file__), "lighthouse.mjs"), site, str(runs)],
                         capture_output=True, text=True)
    if out.returncode != 0:
        print(f"bench: lighthouse: {out.stderr.strip()[-300:]}", file=sys.stderr)
        return None
    return json.loads(out.stdout)


def phase_rows(samples):
    """Where a start-up went, phase by phase, from the program's own marks
    (machine, sdl-init, window, program-ready) and its first present: a
    list of the milliseconds of each phase in each sample."""
    phases = [(None, "machine"), ("machine", "sdl-init"), ("sdl-init", "window"), ("window", "program-ready"),
              ("program-ready", None)]
    out = []
    for a, b in phases:
        values = []
        for marks, first, spawned in samples:
            t0 = marks.get(a) if a else spawned
            t1 = marks.get(b) if b else first
            if t0 is not None and t1 is not None:
                values.append((t1 - t0) * 1000)
        out.append(values)
    return out


def main():
    xvfb, display = start_xvfb()
    base = {"DISPLAY": display, "SDL_AUDIODRIVER": "dummy", "SDL_FRAMEBUFFER_ACCELERATION": "0"}
    soft = dict(base, SDL_RENDER_DRIVER="software")
    veska = os.path.join(BUILD, "VESKA2")
    site = os.path.join(os.path.dirname(BUILD), "build-web", "site")
    has_web = "web" in ONLY and os.path.exists(os.path.join(site, "index.html"))
    rows = []
    checks = {}
    f = {k: [] for k in ("idle", "naive", "moving", "soft", "gl", "fps", "presents", "kernel", "webfps", "webkernel",
                         "starts", "floors", "phases", "floorPhases")}
    try:
        # Every pair in turn, RUNS times: the figure, then its reference.
        for run in range(RUNS):
            if "idle" in ONLY:
                f["idle"].append(idle_cpu(veska, "VESKA2", base)[0])
                f["naive"].append(idle_cpu(os.path.join(BUILD, "bench-naive-poll"), "naive-poll", base)[0])
            if "moving" in ONLY:
                cpu, l, ok = idle_cpu(veska, "VESKA2", base, moving=True)
                f["moving"].append(cpu)
                checks.setdefault("clock ran", []).append(ok)
                f.setdefault("lat", []).extend(l)
                if run % 4 == 0:  # the other renderers, for comparison only
                    f["soft"].append(idle_cpu(veska, "VESKA2", soft, moving=True)[0])
                    f["gl"].append(idle_cpu(veska, "VESKA2", dict(base, SDL_RENDER_DRIVER="opengl"), moving=True)[0])
            if "tirmol" in ONLY or has_web:
                fps, pr = tirmol_fps(os.path.join(BUILD, "TIRMOL"), base)
                f["fps"].append(fps)
                f["presents"].append(pr)
                checks.setdefault("TIRMOL ran frames", []).append(fps == fps and fps > 1000)
            if "tirmol" in ONLY or has_web:
                f["kernel"].append(float(subprocess.run([os.path.join(BUILD, "bench-tirmol-kernel"), "5"],
                                                        capture_output=True, text=True).stdout))
            if has_web:
                got = web("tirmol", 5)
                f["webfps"].append(got["tirmolFps"] if got else float("nan"))
                got = web("kernel", 5)
                f["webkernel"].append(got["kernelFps"] if got else float("nan"))
            # Start-up and its floor, the one first and then the other in
            # turn, so that neither always follows the other's exit.
            for which in ((0, 1) if run % 2 == 0 else (1, 0)) if "startup" in ONLY else ():
                if which == 0:
                    t, ok, marks, first, spawned = startup(veska, base)
                    f["starts"].append(t)
                    checks.setdefault("first present complete", []).append(ok)
                    f["phases"].append((marks, first, spawned))
                else:
                    t, _, marks, first, spawned = startup(os.path.join(BUILD, "bench-sdl-floor"), base, "sdl-floor",
                                                          check=False)
                    f["floors"].append(t)
                    f["floorPhases"].append((marks, first, spawned))
        webfig = web("all", RUNS, CPU_SECONDS) if has_web else None
        scores = lighthouse(min(RUNS, 3)) if has_web else None

        if "idle" in ONLY:
            rows.append(row("1 idle CPU, VESKA2 window", f["idle"], "%core", f["naive"], "goal 0.0"))
            rows.append(row("  reference: naive non-blocking poll", f["naive"], "%core"))
        if "moving" in ONLY:
            rows.append(row("2 pointer moving, clock on, window surface", f["moving"], "%core"))
            rows.append(row("  the same, SDL software renderer", f["soft"], "%core"))
            rows.append(row("  the same, SDL OpenGL renderer", f["gl"], "%core"))
            lat = sorted(f.get("lat", []))
            if lat:
                rows.append(row(f"3 input to present p50 ({len(lat)} events)", [lat[len(lat) // 2]], "ms"))
                rows.append(row(f"  input to present p95", [lat[int(len(lat) * 0.95)]], "ms", None, "goal <= 2"))
        if "startup" in ONLY:
            rows.append(row("4 start-up to the complete picture", f["starts"], "ms", f["floors"],
                            "goal ratio <= 1.10", paired=True))
            rows.append(row("  floor: minimal SDL2 program, one present", f["floors"], "ms"))
            # Where VESKA2's start-up goes, phase by phase, from its own
            # marks; the floor's same phases as the reference (it has no
            # start-up of its own: its window is ready when it is made).
            names = ["process start to the machine", "  SDL_Init (the display)", "  the window",
                     "  the program's start-up", "  composing and the first present"]
            for name, values, ref in zip(names, phase_rows(f["phases"]), phase_rows(f["floorPhases"])):
                rows.append(row("  " + name, values, "ms", ref if ref and statistics.median(ref) > 0 else None))
        if "headless" in ONLY and os.path.exists(os.path.join(BUILD, "bench-headless")):
            for name, values in headless(checks).items():
                rows.append(row("5 " + name, values, "", None, "goal >= 1e6" if "passes" in name else ""))
        if "tirmol" in ONLY:
            rows.append(row("6 TIRMOL frames per second, 5 s", f["fps"], "fps", f["kernel"], "goal ratio >= 0.9",
                            paired=True))
            rows.append(row("  limit kernel, the same work, no platform", f["kernel"], "fps"))
            rows.append(row("  TIRMOL presents per second", f["presents"], "/s", None, "goal 60 at 60 Hz"))
        if has_web:
            rows.append(row("  web: TIRMOL frames per second, 5 s", f["webfps"], "fps", f["fps"], "goal ratio >= 0.9",
                            paired=True))
            # What the browser's WebAssembly itself allows: the same kernel
            # compiled for the page, against the native one and TIRMOL's.
            rows.append(row("  web: limit kernel in a page, 5 s", f["webkernel"], "fps", f["kernel"], paired=True))
            rows.append(row("  web: TIRMOL against the kernel in a page", f["webfps"], "fps", f["webkernel"],
                            paired=True))
        if webfig:
            rows.append(row("7 web: first picture after navigation, cold", webfig["firstPictureMs"], "ms", None,
                            "goal <= 80"))
            rows.append(row("  web: VESKA2 .wasm + .js gzipped", [webfig["veska2GzipKB"]], "KB", None, "goal <= 120"))
            rows.append(row("  web: VESKA2 .wasm + .js brotli", [webfig["veska2BrotliKB"]], "KB"))
            for state, key in (("clock running", "clock"), ("a dialog open", "dialog")):
                rows.append(row(f"  web: page task time, {state}", webfig[key + "Task"], "%core",
                                webfig[key + "BlankTask"], "goal <= blank + 0.3", difference=True))
                rows.append(row(f"  web: renderer CPU, {state}", webfig[key + "Renderer"], "%core",
                                webfig[key + "BlankRenderer"], "goal <= blank + 0.3", difference=True))
                rows.append(row(f"  web: renderer CPU, about:blank beside it", webfig[key + "BlankRenderer"], "%core"))
            checks["web clock ran, dialog open"] = [webfig["clockSeconds"] >= 1 and webfig["dialogOpen"]]
        if scores:
            # Lighthouse's mobile run: a phone, a slow network, a processor
            # 4 times slower (simulated).
            for page, name in (("veska2", "VESKA2"), ("tirmol", "TIRMOL")):
                got = scores[page]
                rows.append(row(f"  web: Lighthouse, {name} performance", got["performance"], "", None,
                                "goal >= 0.95"))
                rows.append(row(f"  web: Lighthouse, {name} layout shift", got["cls"], "", None, "goal <= 0.1"))
                for key, label in (("fcpMs", "first paint (FCP)"), ("lcpMs", "largest paint (LCP)"),
                                   ("tbtMs", "blocking time (TBT)")):
                    rows.append(row(f"  web: Lighthouse, {name} {label}", got[key], "ms"))
                for key, label in (("accessibility", "accessibility"), ("best-practices", "best practices"),
                                   ("seo", "SEO")):
                    rows.append(row(f"  web: Lighthouse, {name} {label}", got[key], "", None, "goal 1.0"))
    finally:
        xvfb.terminate()
    print(f"{'figure':<46} {'median':>12} {'min':>10} {'max':>10} {'unit':<6} {'reference':>10} {'ratio':>8}  goal")
    for r in rows:
        print(r)
    # What each row claims to have measured, checked in the same run.
    for name, results in checks.items():
        print(f"check: {name}: {sum(results)} of {len(results)} runs")


if __name__ == "__main__":
    main()
