#!/usr/bin/python3
"""Plots of a simulated batch: PNGs and one HTML page beside the batch's files.

usage: scripts/sim-report.py DIR      (DIR holds sessions.csv and summary.json from `joltjar simulate`;
                                        with compare.json, DIR/a and DIR/b are drawn side by side)
"""
import html
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pandas as pd  # noqa: E402

FORMATS = ["banner", "mrec", "interstitial", "rewarded", "rewarded_interstitial", "app_open"]
FULL_SCREEN = ["interstitial", "rewarded", "rewarded_interstitial", "app_open"]


def load(folder):
    rows = pd.read_csv(os.path.join(folder, "sessions.csv"), keep_default_na=False)
    with open(os.path.join(folder, "summary.json")) as f:
        summary = json.load(f)
    return rows, summary


def save(fig, out, name):
    path = os.path.join(out, name)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)
    return name


def plots(batches, out):
    """batches: [(label, rows)]; answers [(title, png)]."""
    made = []

    fig, ax = plt.subplots(figsize=(7, 4))
    for label, rows in batches:
        ax.hist(rows["revenue_micros"] / 1e6, bins=40, alpha=0.6, label=label)
    ax.set_xlabel("revenue per session (currency units)")
    ax.set_ylabel("sessions")
    ax.legend()
    made.append(("Revenue per session", save(fig, out, "revenue-per-session.png")))

    fig, ax = plt.subplots(figsize=(7, 4))
    width = 0.8 / len(batches)
    for k, (label, rows) in enumerate(batches):
        minutes = rows["game_seconds"].sum() / 60
        rates = [rows[f + "_impressions"].sum() / minutes if minutes else 0 for f in FORMATS]
        ax.bar([i + k * width for i in range(len(FORMATS))], rates, width, label=label)
    ax.set_xticks([i + 0.4 - width / 2 for i in range(len(FORMATS))], FORMATS, rotation=20)
    ax.set_ylabel("impressions per game minute")
    ax.legend()
    made.append(("Impressions per game minute, by format", save(fig, out, "impressions-per-minute.png")))

    fig, axes = plt.subplots(1, len(batches), figsize=(7 * len(batches), 4), squeeze=False)
    for ax, (label, rows) in zip(axes[0], batches):
        steps = ["requests", "fills", "impressions", "clicks"]
        for f in FORMATS:
            values = [rows[f + "_" + s].sum() for s in steps]
            if values[0] > 0:
                ax.plot(steps, values, marker="o", label=f)
        ax.set_yscale("symlog")
        ax.set_title(label)
        ax.set_ylabel("count over the batch")
        ax.legend(fontsize=8)
    made.append(("The funnel per format: requested, filled, shown, clicked", save(fig, out, "funnel.png")))

    fig, ax = plt.subplots(figsize=(7, 4))
    sources = [c for c in batches[0][1].columns if c.startswith("coins_") and c not in ("coins_start", "coins_end")]
    for k, (label, rows) in enumerate(batches):
        ax.bar([i + k * width for i in range(len(sources))], [rows[c].sum() for c in sources], width, label=label)
    ax.set_xticks([i + 0.4 - width / 2 for i in range(len(sources))], [c[6:] for c in sources], rotation=20)
    ax.set_ylabel("coins earned over the batch")
    ax.legend()
    made.append(("Coins earned by source", save(fig, out, "coins-by-source.png")))

    fig, ax = plt.subplots(figsize=(7, 4))
    for label, rows in batches:
        ax.scatter(rows["game_seconds"] / 60, rows["coins_end"], s=6, alpha=0.5, label=label)
    ax.set_xlabel("game minutes played")
    ax.set_ylabel("coin balance at the end of the session")
    ax.legend()
    made.append(("The coin balance against the time played", save(fig, out, "coin-balance.png")))

    fig, ax = plt.subplots(figsize=(7, 4))
    for label, rows in batches:
        gaps = rows["mean_seconds_between_fullscreen"]
        gaps = gaps[gaps >= 0]
        if len(gaps):
            ax.hist(gaps, bins=40, alpha=0.6, label=label)
    ax.set_xlabel("mean game seconds between full-screen adverts, per session")
    ax.set_ylabel("sessions")
    ax.legend()
    made.append(("Time between full-screen adverts", save(fig, out, "time-between-adverts.png")))
    return made


def table(summary):
    keep = ["revenue_per_session_micros", "revenue_per_game_hour_micros", "runs_per_session",
            "game_minutes_per_session"] + [f + "_impressions_per_game_hour" for f in FORMATS]
    figures = summary["figures"]
    lines = ["<table><tr><th>figure</th><th>mean</th><th>95% interval</th></tr>"]
    for name in keep:
        if name in figures:
            f = figures[name]
            lines.append(f"<tr><td>{html.escape(name.replace('_', ' '))}</td><td>{f['mean']:.4g}</td>"
                         f"<td>{f['low']:.4g} .. {f['high']:.4g}</td></tr>")
    lines.append("</table>")
    return "\n".join(lines)


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 2
    folder = sys.argv[1]
    compare_file = os.path.join(folder, "compare.json")
    sections = []
    if os.path.exists(compare_file):
        with open(compare_file) as f:
            compare = json.load(f)
        (rows_a, sum_a), (rows_b, sum_b) = load(os.path.join(folder, "a")), load(os.path.join(folder, "b"))
        batches = [(compare["a"], rows_a), (compare["b"], rows_b)]
        change_rows = "".join(
            f"<tr><td>{html.escape(n.replace('_', ' '))}</td><td>{c['a']:.4g}</td><td>{c['b']:.4g}</td>"
            f"<td>{c['change'] * 100:+.1f}% ± {c['halfWidth'] * 100:.1f}%</td></tr>"
            for n, c in compare["figures"].items())
        sections.append("<h2>Change from A to B (paired, 95% interval)</h2><table><tr><th>figure</th><th>A</th>"
                        f"<th>B</th><th>change</th></tr>{change_rows}</table>")
        title = f"{compare['a']} → {compare['b']}, {compare['sessions']} paired sessions"
    else:
        rows, summary = load(folder)
        batches = [("batch", rows)]
        sections.append("<h2>Figures</h2>" + table(summary))
        title = f"{len(rows)} sessions"
    for label, rows in batches:
        bad = rows[rows["violation"] != ""]
        if len(bad):
            sections.append(f"<h2>Violations in {html.escape(label)}</h2><ul>" + "".join(
                f"<li>session {int(r.session)}: {html.escape(str(r.violation))}</li>" for r in bad.itertuples())
                + "</ul>")
    for caption, png in plots(batches, folder):
        sections.append(f"<h2>{html.escape(caption)}</h2><img src=\"{png}\" alt=\"{html.escape(caption)}\">")
    page = ("<!doctype html><meta charset=utf-8><title>Simulation report</title>"
            "<style>body{font-family:sans-serif;max-width:60em;margin:2em auto}td,th{padding:2px 8px;"
            "text-align:left}img{max-width:100%}</style>"
            f"<h1>Simulation report: {html.escape(title)}</h1>" + "\n".join(sections))
    with open(os.path.join(folder, "report.html"), "w") as f:
        f.write(page)
    print(os.path.join(folder, "report.html"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
