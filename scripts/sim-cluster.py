#!/usr/bin/python3
"""A simulated batch spread over a Dask cluster, merged into the files a local run writes.

usage: scripts/sim-cluster.py --scheduler ADDRESS --scenario FILE [--sessions N] [--seed S]
                              [--tasks T] [--jobs J] [--out DIR] [--joltjar PATH]

The sessions 0..N-1 are split into T ranges; each range is one task that runs `joltjar simulate` for
it on a worker (with J worker processes there) and answers its rows. The rows are merged in session
order into DIR/sessions.csv, byte for byte what a local run of the same seed writes, and
`joltjar simulate --summarise DIR` writes the summary from them. Every worker needs the same build of
joltjar (and publisher-server beside it) at the same path, and the scenario file's text is sent along.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

from distributed import Client


def run_range(joltjar, scenario_text, seed, first, count, jobs):
    """Runs on a worker: one range of the batch; answers (header, rows text, violations)."""
    with tempfile.TemporaryDirectory(prefix="joltjar-sim-task-") as work:
        scenario = os.path.join(work, "scenario.json")
        with open(scenario, "w") as f:
            f.write(scenario_text)
        out = os.path.join(work, "out")
        done = subprocess.run([joltjar, "simulate", "--quiet", "--scenario", scenario, "--seed", str(seed),
                               "--first", str(first), "--sessions", str(count), "--jobs", str(jobs),
                               "--out", out], capture_output=True, text=True)
        if done.returncode not in (0, 1):
            raise RuntimeError(f"joltjar simulate failed on sessions {first}..{first + count - 1}: {done.stderr}")
        with open(os.path.join(out, "sessions.csv")) as f:
            header = f.readline()
            rows = f.read()
        replays = {}
        folder = os.path.join(out, "replays")
        if os.path.isdir(folder):
            for name in os.listdir(folder):
                with open(os.path.join(folder, name)) as f:
                    replays[name] = f.read()
        return header, rows, replays


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--scheduler", required=True, help="the Dask scheduler, e.g. tcp://127.0.0.1:8786")
    ap.add_argument("--scenario", required=True)
    ap.add_argument("--sessions", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--tasks", type=int, default=0, help="ranges to split into (default: 4 per worker)")
    ap.add_argument("--jobs", type=int, default=0, help="worker processes per task (default: the worker's cores)")
    ap.add_argument("--out", default="sim-out")
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--joltjar", default=os.path.join(here, "..", "build", "joltjar"))
    args = ap.parse_args()
    if args.sessions < 1:
        ap.error("--sessions must be at least 1")
    joltjar = os.path.abspath(args.joltjar)
    with open(args.scenario) as f:
        scenario_text = f.read()
    json.loads(scenario_text)  # a file that is not JSON stops here, not on every worker

    client = Client(args.scheduler)
    workers = max(1, len(client.scheduler_info()["workers"]))
    tasks = max(1, min(args.sessions, args.tasks or 4 * workers))
    jobs = args.jobs or os.cpu_count() or 1
    bounds = [args.sessions * k // tasks for k in range(tasks + 1)]
    futures = [client.submit(run_range, joltjar, scenario_text, args.seed, bounds[k], bounds[k + 1] - bounds[k],
                             jobs, pure=False) for k in range(tasks) if bounds[k + 1] > bounds[k]]
    results = []
    for n, future in enumerate(futures, 1):
        results.append(future.result())
        print(f"{n}/{len(futures)} ranges done", file=sys.stderr)

    os.makedirs(args.out, exist_ok=True)
    header = results[0][0]
    lines = []
    violations = 0
    for head, rows, replays in results:
        if head != header:
            raise SystemExit("sim-cluster: the workers' builds write different columns; use one build everywhere")
        lines.extend(line for line in rows.splitlines(keepends=True) if line)
        if replays:
            os.makedirs(os.path.join(args.out, "replays"), exist_ok=True)
        for name, text in replays.items():
            violations += 1
            with open(os.path.join(args.out, "replays", name), "w") as f:
                f.write(text)
    lines.sort(key=lambda line: int(line.split(",", 1)[0]))
    with open(os.path.join(args.out, "sessions.csv"), "w") as f:
        f.write(header)
        f.writelines(lines)
    with open(os.path.join(args.out, "meta.json"), "w") as f:
        json.dump({"seed": args.seed, "first": 0, "sessions": args.sessions, "scenario": json.loads(scenario_text),
                   "cluster": {"scheduler": args.scheduler, "workers": workers, "tasks": len(futures)}}, f, indent=2)
    subprocess.run([joltjar, "simulate", "--summarise", args.out], check=True)
    print(f"{args.sessions} sessions over {workers} workers in {len(futures)} ranges: {args.out}; "
          f"violations: {violations}")
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main())
