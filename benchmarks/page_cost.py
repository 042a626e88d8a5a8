#!/usr/bin/env python3
"""What the page costs while it plays: for each site folder given (the page as
tools/web-build.sh makes it, build-web/site), served locally and opened in one headless
Chromium, the share of wall time its main thread is busy (DevTools' TaskDuration; script
alone is ScriptDuration) and the CPU its own Chromium's processes use (no other browser's), on the title and in
play (6 s each, after Enter), round after round so that two builds are measured side by side
on the same machine at the same time.

  benchmarks/page_cost.py [--rounds N] SITE...

Needs the page-test group (tools/setup.sh page-test). Figures on a shared machine move by a
third from round to round: compare the means of a few rounds, never one figure."""
import argparse
import glob
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import web_smoke  # noqa: E402

SECONDS = 6


def chromium_seconds(browser):
    """CPU seconds used so far by this run's Chromium: its browser process and every process
    under it (the zygote, renderers, the GPU and utility processes), those already ended and
    waited for included, and no other browser on the machine."""
    parents, seconds = {}, {}
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            with open(stat) as file:
                text = file.read()
        except OSError:
            continue
        fields = text[text.rindex(")") + 2:].split()
        pid = int(stat.split("/")[2])
        parents[pid] = int(fields[1])
        # utime, stime, and cutime, cstime: what its children that ended used
        seconds[pid] = sum(int(field) for field in fields[11:15])
    ours, total = {browser.process.pid}, 0
    for pid in sorted(parents):
        # A process's line of parents, up to the browser's process or none of ours.
        line, walk = [], pid
        while walk in parents and walk not in ours and walk > 1 and walk not in line:
            line.append(walk)
            walk = parents[walk]
        if walk in ours:
            ours.update(line)
    for pid in ours:
        total += seconds.get(pid, 0)
    return total / os.sysconf("SC_CLK_TCK")


def metrics(browser):
    return {m["name"]: m["value"] for m in browser.call("Performance.getMetrics", session=True)["metrics"]}


def phase_cost(browser):
    """(main thread busy %, script %, Chromium's CPU % of a core) over the next SECONDS."""
    cpu, started, before = chromium_seconds(browser), time.monotonic(), metrics(browser)
    time.sleep(SECONDS)
    after, cpu, ended = metrics(browser), chromium_seconds(browser) - cpu, time.monotonic()
    wall = after["Timestamp"] - before["Timestamp"]
    return (100 * (after["TaskDuration"] - before["TaskDuration"]) / wall,
            100 * (after["ScriptDuration"] - before["ScriptDuration"]) / wall,
            100 * cpu / (ended - started))


def site_cost(browser, url):
    """The title's and play's costs, six figures."""
    browser.open(url, web_smoke.AUDIO_WATCH)
    web_smoke.wait_for(lambda: browser.evaluate("(Module.passes || 0) > 30"), "the title")
    time.sleep(1)
    title = phase_cost(browser)
    browser.press("Enter")
    time.sleep(2)
    return title + phase_cost(browser)


def line(name, figures):
    busy, script, cpu, play_busy, play_script, play_cpu = figures
    return (f"{name:32s} title: busy {busy:4.1f} % (script {script:4.1f}), Chromium {cpu:5.1f} %"
            f"   play: busy {play_busy:4.1f} % (script {play_script:4.1f}), Chromium {play_cpu:5.1f} %")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("sites", nargs="+")
    options = parser.parse_args()
    servers = [web_smoke.serve(site) for site in options.sites]
    totals = [[0.0] * 6 for _ in options.sites]
    profile = tempfile.mkdtemp(prefix="page-cost-")
    browser = web_smoke.Browser(profile, open(os.devnull, "w"))
    browser.call("Performance.enable", session=True)
    try:
        for _ in range(options.rounds):
            for index, (site, server) in enumerate(zip(options.sites, servers)):
                figures = site_cost(browser, f"http://127.0.0.1:{server.server_address[1]}/index.html")
                totals[index] = [total + figure for total, figure in zip(totals[index], figures)]
                print(line(site, figures), flush=True)
        for site, total in zip(options.sites, totals):
            print(line("mean of " + site, [figure / options.rounds for figure in total]))
    finally:
        browser.close()
        for server in servers:
            server.shutdown()


if __name__ == "__main__":
    main()
