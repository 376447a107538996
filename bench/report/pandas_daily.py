#!/usr/bin/env python3
"""The daily sums of zelto-report, computed with pandas, for the benchmark.

Usage: pandas_daily.py GAP_SECONDS FOLDER...   (each FOLDER holds DATA/)

Prints participant,date,readings,gaps,gap_s,sitting_s,standing_s,break_s,
other_s,breaks. Gaps are not split at midnight: the benchmark's rows stay
inside one day.
"""
import glob
import os
import sys

import pandas as pd

GAP = float(sys.argv[1])
ZONE = os.environ.get("TZ", "UTC")
KINDS = {"sitting": "sitting_s", "standing": "standing_s", "break": "break_s"}


def day_of(times):
    local = pd.to_datetime(times, unit="s", utc=True).dt.tz_convert(ZONE)
    return local.dt.tz_localize(None).dt.normalize()


def main():
    out = []
    for folder in sys.argv[2:]:
        name = os.path.basename(os.path.normpath(folder))
        files = sorted(glob.glob(os.path.join(folder, "DATA", "*_recording.csv")))
        parts = []
        previous = None  # (time, label) of the previous file's last row
        for path in files:
            df = pd.read_csv(path, header=None, names=["t", "reading", "label"],
                             dtype={"t": "float64", "reading": "float64", "label": "category"},
                             engine="c")
            step = df["t"].shift(-1) - df["t"]
            day = day_of(df["t"])
            kind = df["label"].astype(str).map(KINDS).fillna("other_s")
            counted = (step >= 0) & (step <= GAP)
            gap = step > GAP
            sums = step[counted].groupby([day[counted], kind[counted]]).sum().unstack(fill_value=0)
            summary = pd.DataFrame({"readings": df.groupby(day).size()})
            summary = summary.join(sums, how="left")
            summary["gaps"] = gap.groupby(day).sum()
            summary["gap_s"] = step.where(gap, 0).groupby(day).sum()
            breaks = (df["label"].shift(1) == "break") & (df["label"] == "sitting")
            summary["breaks"] = breaks.groupby(day).sum()
            if previous is not None:
                first_day = day.iloc[0]
                summary.loc[first_day, "gaps"] += 1
                summary.loc[first_day, "gap_s"] += df["t"].iloc[0] - previous[0]
                if previous[1] == "break" and df["label"].iloc[0] == "sitting":
                    summary.loc[first_day, "breaks"] += 1
            previous = (df["t"].iloc[-1], str(df["label"].iloc[-1]))
            parts.append(summary)
            del df, step, day, kind
        if not parts:
            continue
        total = pd.concat(parts).fillna(0).groupby(level=0).sum()
        for column in ("sitting_s", "standing_s", "break_s", "other_s"):
            if column not in total:
                total[column] = 0.0
        for date, row in total.iterrows():
            out.append("%s,%s,%d,%d,%.1f,%.1f,%.1f,%.1f,%.1f,%d" % (
                name, date.date().isoformat(), row["readings"], row["gaps"], row["gap_s"],
                row["sitting_s"], row["standing_s"], row["break_s"], row["other_s"],
                row["breaks"]))
    print("participant,date,readings,gaps,gap_s,sitting_s,standing_s,break_s,other_s,breaks")
    print("\n".join(out))


if __name__ == "__main__":
    main()
