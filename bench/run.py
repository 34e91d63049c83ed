#!/usr/bin/env python3
"""Runs every benchmark side by side and prints one table.

Usage: bench/run.py BUILD_DIR [--runs N]

Each figure is measured several times in this one run; the table gives the
median, the minimum and the maximum, and the ratio to its reference where
there is one. Nothing here is a pass or fail: it measures and prints.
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
RUNS = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 3
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime


def start_xvfb():
    for n in range(150, 400):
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

    def __init__(self, binary, env, title):
        self.dir = tempfile.mkdtemp(prefix="veska-bench-")
        self.log = os.path.join(self.dir, "bench.log")
        e = dict(os.environ, **env, VESKA_BENCH_LOG=self.log)
        self.spawned = time.monotonic()
        self.proc = subprocess.Popen([binary], cwd=self.dir, env=e, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = None
        for _ in range(200):
            r = subprocess.run(["xdotool", "search", "--name", f"^{title}( |$)"], env=e, capture_output=True, text=True)
            if r.stdout.strip():
                self.window = r.stdout.split()[0]
                break
            time.sleep(0.02)
        self.env = e

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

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


def wait_for_first_present(p, limit=5.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        got = p.lines("first-present")
        if got:
            return int(got[0][0]) / 1e6
        time.sleep(0.005)
    return None


def idle_cpu(binary, title, env, seconds=10.0, moving=False):
    p = Program(binary, env, title)
    time.sleep(1.0)
    if moving:
        # Start the clock: a click on a cell of the board, then hover over it.
        p.xdotool("mousemove", "--window", p.window, "320", "276", "click", "1")
        time.sleep(0.2)
    c0, t0 = cpu_seconds(p.proc.pid), time.monotonic()
    if moving:
        k = 0
        while time.monotonic() - t0 < seconds:
            x, y = 250 + (k * 7) % 140, 206 + (k * 3) % 140
            p.xdotool("mousemove", "--window", p.window, str(x), str(y))
            k += 1
            time.sleep(0.01)
    else:
        time.sleep(seconds)
    c1, t1 = cpu_seconds(p.proc.pid), time.monotonic()
    latencies = [int(v[0]) for v in p.lines("latency-ms")]
    p.stop()
    return 100.0 * (c1 - c0) / (t1 - t0), latencies


def startup(binary, env):
    p = Program(binary, env, "VESKA2")
    first = wait_for_first_present(p)
    p.stop()
    return (first - p.spawned) * 1000 if first else float("nan")


def tirmol_fps(binary, env, seconds=5.0):
    p = Program(binary, env, "TIRMOL")
    time.sleep(seconds)
    p.xdotool("key", "--window", p.window, "a")
    try:
        p.proc.wait(5)
    except subprocess.TimeoutExpired:
        p.stop()
    polls = p.lines("key-polls")
    if not polls:
        return float("nan")
    frames, micros = int(polls[0][0]), int(polls[0][1])
    return frames / (micros / 1e6)


def headless():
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
        else:
            figures.setdefault(f"headless {name} (us)", []).append(b["real_time"])
    return figures


def row(name, values, unit, ref=None, goal=""):
    values = [v for v in values if v == v]
    med = statistics.median(values) if values else float("nan")
    text = f"{name:<46} {med:>12.4g} {min(values) if values else float('nan'):>10.4g} " \
           f"{max(values) if values else float('nan'):>10.4g} {unit:<6}"
    if ref:
        rmed = statistics.median(ref)
        text += f" {rmed:>10.4g} {med / rmed if rmed else float('nan'):>8.3f}"
    else:
        text += f" {'':>10} {'':>8}"
    return text + f"  {goal}"


def main():
    xvfb, display = start_xvfb()
    base = {"DISPLAY": display, "SDL_AUDIODRIVER": "dummy", "SDL_FRAMEBUFFER_ACCELERATION": "0"}
    soft = dict(base, SDL_RENDER_DRIVER="software")
    veska = os.path.join(BUILD, "VESKA2")
    rows = []
    try:
        idle, naive, moving, moving_soft, moving_default, lat, starts, fps, kernel = [], [], [], [], [], [], [], [], []
        for _ in range(RUNS):
            idle.append(idle_cpu(veska, "VESKA2", base)[0])
            naive.append(idle_cpu(os.path.join(BUILD, "bench-naive-poll"), "naive-poll", base)[0])
            cpu, l = idle_cpu(veska, "VESKA2", base, moving=True)
            moving.append(cpu)
            lat += l
            moving_soft.append(idle_cpu(veska, "VESKA2", soft, moving=True)[0])
            moving_default.append(idle_cpu(veska, "VESKA2", dict(base, SDL_RENDER_DRIVER="opengl"), moving=True)[0])
            fps.append(tirmol_fps(os.path.join(BUILD, "TIRMOL"), base))
            kernel.append(float(subprocess.run([os.path.join(BUILD, "bench-tirmol-kernel"), "5"],
                                               capture_output=True, text=True).stdout))
        for _ in range(max(5, RUNS)):
            starts.append(startup(veska, base))
        rows.append(row("1 idle CPU, VESKA2 window, 10 s", idle, "%core", naive, "goal <= 0.5"))
        rows.append(row("  reference: naive non-blocking poll", naive, "%core"))
        rows.append(row("2 pointer moving, clock on, window surface", moving, "%core"))
        rows.append(row("  the same, SDL software renderer", moving_soft, "%core"))
        rows.append(row("  the same, SDL OpenGL renderer", moving_default, "%core"))
        lat.sort()
        if lat:
            rows.append(row(f"3 input to present p50 ({len(lat)} events)", [lat[len(lat) // 2]], "ms"))
            rows.append(row(f"  input to present p95", [lat[int(len(lat) * 0.95)]], "ms", None, "goal <= 17"))
        rows.append(row("4 start-up to first present", starts, "ms", None, "goal <= 50"))
        if os.path.exists(os.path.join(BUILD, "bench-headless")):
            for name, values in headless().items():
                rows.append(row("5 " + name, values, "", None, "goal >= 1e6" if "passes" in name else ""))
        rows.append(row("6 TIRMOL frames per second, 5 s", fps, "fps", kernel, "goal ratio >= 0.7"))
        rows.append(row("  limit kernel, no platform", kernel, "fps"))
    finally:
        xvfb.terminate()
    print(f"{'figure':<46} {'median':>12} {'min':>10} {'max':>10} {'unit':<6} {'reference':>10} {'ratio':>8}  goal")
    for r in rows:
        print(r)


if __name__ == "__main__":
    main()
