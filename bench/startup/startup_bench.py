"""Start-up of `kqtybb period ...` beside `sqlite3 :memory: 'select 1'` (bench/startup/run.sh),
and beside the floor of any QtCore + QtSql program reading the same database when FLOOR is given.

Usage: startup_bench.py RUNS KQTYBB INI [FLOOR DATABASE]
"""
import os, statistics, subprocess, sys, time

runs, kqtybb, ini = int(sys.argv[1]), sys.argv[2], sys.argv[3]
commands = {
    "sqlite3 :memory: 'select 1'": ["sqlite3", ":memory:", "select 1"],
    "kqtybb period": [kqtybb, "--ini", ini, "period", "--report", "H001", "--kind", "Y", "--at", "2025-12", "BN"],
}
if len(sys.argv) > 5:
    commands["QtCore + QtSql floor"] = [sys.argv[4], sys.argv[5], "H001"]
wall = {name: [] for name in commands}
cpu = {name: [] for name in commands}
for _ in range(runs):  # in turns, so that both see the same load
    for name, argv in commands.items():
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        wall[name].append((time.perf_counter() - start) * 1000)
        cpu[name].append((usage.ru_utime + usage.ru_stime) * 1000)
        if child.returncode != 0:
            sys.exit(f"{name} failed")
print(f"{'':30} {'wall ms':>9} {'CPU ms':>9}   (medians of {runs} runs each)")
for name in commands:
    print(f"{name:30} {statistics.median(wall[name]):9.2f} {statistics.median(cpu[name]):9.2f}")
bound, ours, *floor = commands
for label, table in (("wall", wall), ("CPU", cpu)):
    ratio = statistics.median(table[ours]) / statistics.median(table[bound])
    print(f"ratio ({label}) {ratio:6.2f} (goal <= 3)")
for label, table in (("wall", wall), ("CPU", cpu)) if floor else ():
    ratio = statistics.median(table[floor[0]]) / statistics.median(table[bound])
    print(f"floor ratio ({label}) {ratio:6.2f}")
