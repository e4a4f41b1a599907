#!/usr/bin/env python3
"""Prints the benchmark results as throughput tables and checks the targets.

Reads the JSON file that Google Benchmark writes with --benchmark_out. With
repetitions it uses the median of each benchmark; without, the single run.
"""
import json
import sys

FILES = ["canada", "citm_catalog", "twitter", "ints", "floats6", "floats17", "mesh",
         "escaped", "keywords", "tiny64", "tiny600", "tiny12k"]
LIBRARIES = ["ujson", "rapidjson", "rapidjson_default", "nlohmann", "simdjson"]
# The small records are dense with tiny values, whose fixed size per value
# outweighs their text (RapidJSON's DOM holds about 5.5x on them too); their
# memory is shown but has no target.
MEMORY_TARGET_FILES = [f for f in FILES if not f.startswith("tiny")]
GROWTH_SERIES = [
    "growth_object/parse", "growth_object/find",
    "growth_object/write_compact", "growth_object/write_indented",
    "growth_array/parse", "growth_array/fetch",
    "growth_array/write_compact", "growth_array/write_indented",
    "bare_words/parse",
]
# RapidJSON on the same documents, to tell the machine's share of a rise from the library's.
REFERENCE_SERIES = [
    "growth_object/parse_rapidjson", "growth_object/write_compact_rapidjson",
    "growth_array/parse_rapidjson", "growth_array/write_compact_rapidjson",
]
GROWTH_SIZES = [10_000, 100_000, 1_000_000]
MAX_GROWTH = 2.0
MAX_MEMORY = 3.0
# A descendant query walks the whole document: it should take well under a third of its parse.
MIN_QUERY_SPEEDUP = 3.0
# ... of a document of records. The keyword array and the small records measure
# the parser's fixed costs and hot paths: a keyword array parses faster than any
# walk can visit its items, and a 64-byte record is mostly the query's own set-up.
QUERY_TARGET_FILES = [f for f in FILES if f != "keywords" and not f.startswith("tiny")]


def base_name(name):
    """The benchmark's own name, without the settings Google Benchmark appends."""
    return "/".join(part for part in name.split("/")
                    if ":" not in part and part not in ("manual_time", "real_time"))


def load_results(path):
    """Maps each benchmark name to its median (or only) run; errors keep their message."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    results = {}
    for run in data["benchmarks"]:
        name = base_name(run.get("run_name", run["name"]))
        if run.get("error_occurred"):
            results.setdefault(name, {"error": run.get("error_message", "error")})
            continue
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                results[name] = run
        elif name not in results or "error" in results[name]:
            results[name] = run
    return data.get("context", {}), results


def throughput(results, name):
    run = results.get(name)
    if run is None or "error" in run or "bytes_per_second" not in run:
        return None
    return run["bytes_per_second"] / 1e6


def memory_ratio(results, name):
    run = results.get(name)
    if run is None or "error" in run:
        return None
    return run.get("bytes_per_input_byte")


def release_ms(results, name):
    run = results.get(name)
    if run is None or "error" in run:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
    return run["real_time"] * scale


def ns_per_item(results, name):
    run = results.get(name)
    if run is None or "error" in run or not run.get("items_per_second"):
        return None
    return 1e9 / run["items_per_second"]


def cell(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def print_file_table(title, results, operation, value_of, digits=1, limit_operation=None):
    """One row per library; simdjson is the limit line (its minify where it has no
    indented writer)."""
    print(f"\n{title}")
    print(f"  {'':20}" + "".join(f"{f:>13}" for f in FILES))
    for library in LIBRARIES:
        op, label = operation, library
        if library == "simdjson" and limit_operation:
            op, label = limit_operation, "simdjson (minify)"
        values = [value_of(results, f"{op}/{library}/{f}") for f in FILES]
        if all(v is None for v in values):
            continue
        print(f"  {label:20}" + "".join(f"{cell(v, digits):>13}" for v in values))


def growth_ratio(results, series):
    sizes = [s for s in GROWTH_SIZES if f"{series}/{s}" in results]
    times = [ns_per_item(results, f"{series}/{s}") for s in sizes]
    if len(sizes) < 2 or any(t is None for t in times):
        return sizes, times, None
    return sizes, times, times[-1] / times[0]


def print_growth_table(results):
    print("\nGrowth (ns per element; ujson, then RapidJSON for reference)")
    print(f"  {'':40}" + "".join(f"{s:>12,}" for s in GROWTH_SIZES) + f"{'last/first':>12}")
    for series in GROWTH_SERIES + REFERENCE_SERIES:
        sizes, times, ratio = growth_ratio(results, series)
        by_size = dict(zip(sizes, times))
        row = "".join(f"{cell(by_size.get(s), 1) if s in by_size else '':>12}"
                      for s in GROWTH_SIZES)
        print(f"  {series:40}{row}{cell(ratio, 2) + 'x' if ratio else '-':>12}")


class Targets:
    def __init__(self):
        self.rows = []

    def at_least(self, label, measured, required):
        self._add(label, measured, f">= {required:g}x", measured is not None and measured >= required)

    def at_most(self, label, measured, limit):
        self._add(label, measured, f"<= {limit:g}x", measured is not None and measured <= limit)

    def _add(self, label, measured, requirement, met):
        self.rows.append((label, measured, requirement, "PASS" if met else "MISS"))

    def print(self):
        print("\nTargets (ratios from this run)")
        print(f"  {'target':58}{'measured':>10}{'required':>12}  result")
        for label, measured, requirement, result in self.rows:
            shown = "not run" if measured is None else f"{measured:.2f}x"
            print(f"  {label:58}{shown:>10}{requirement:>12}  {result}")
        met = sum(1 for row in self.rows if row[3] == "PASS")
        print(f"\n{met} of {len(self.rows)} targets met")


def ratio(results, value_of, ours, theirs):
    a, b = value_of(results, ours), value_of(results, theirs)
    return None if a is None or not b else a / b


def overall_ratio(results, operation, ours, theirs):
    """Throughput over all files together: the time to process every file once.
    File sizes come from the memory benchmark."""
    times = {ours: 0.0, theirs: 0.0}
    for f in FILES:
        size = (results.get(f"memory/ujson/{f}") or {}).get("input_bytes")
        for library in times:
            speed = throughput(results, f"{operation}/{library}/{f}")
            if size is None or not speed:
                return None
            times[library] += size / 1e6 / speed
    return times[theirs] / times[ours]


def check_targets(results):
    targets = Targets()
    for f in FILES:
        targets.at_least(f"parse {f}: ujson / rapidjson (full precision)",
                         ratio(results, throughput, f"parse/ujson/{f}", f"parse/rapidjson/{f}"), 1.0)
    targets.at_least("parse, all files together: ujson / rapidjson (full precision)",
                     overall_ratio(results, "parse", "ujson", "rapidjson"), 1.5)
    for f in FILES:
        targets.at_least(f"parse {f}: ujson / nlohmann",
                         ratio(results, throughput, f"parse/ujson/{f}", f"parse/nlohmann/{f}"), 3.0)
    for operation, peer in [("write_compact", "Writer"), ("write_indented", "PrettyWriter")]:
        for f in FILES:
            targets.at_least(f"{operation} {f}: ujson / rapidjson {peer}",
                             ratio(results, throughput, f"{operation}/ujson/{f}",
                                   f"{operation}/rapidjson/{f}"), 1.0)
    for f in QUERY_TARGET_FILES:
        targets.at_least(f"query $..id {f}: ujson parse time / query time",
                         ratio(results, throughput, f"query/ujson/{f}", f"parse/ujson/{f}"),
                         MIN_QUERY_SPEEDUP)
    for f in MEMORY_TARGET_FILES:
        targets.at_most(f"memory {f}: ujson document / input size",
                        memory_ratio(results, f"memory/ujson/{f}"), MAX_MEMORY)
    for series in GROWTH_SERIES:
        sizes, _, growth = growth_ratio(results, series)
        span = f"{sizes[0]:.0e} -> {sizes[-1]:.0e}" if len(sizes) >= 2 else "sizes missing"
        targets.at_most(f"{series}: time per element {span}", growth, MAX_GROWTH)
    return targets


def print_limit_ratios(results):
    """ujson against simdjson's DOM, the limit line: no target, for the record."""
    print("\nujson / simdjson (the limit line; simdjson's minify for both writers)")
    print(f"  {'':20}" + "".join(f"{f:>13}" for f in FILES))
    for operation in ("parse", "write_compact", "write_indented"):
        limit = "write_compact" if operation == "write_indented" else operation
        values = [ratio(results, throughput, f"{operation}/ujson/{f}", f"{limit}/simdjson/{f}")
                  for f in FILES]
        print(f"  {operation:20}" + "".join(f"{cell(v, 2):>13}" for v in values))
    overall = overall_ratio(results, "parse", "ujson", "simdjson")
    print(f"  parse, all files together: {cell(overall, 2)}x (aim: 0.5x)")


def print_errors(results):
    errors = [(name, run["error"]) for name, run in results.items() if "error" in run]
    if errors:
        print("\nBenchmarks that did not run")
        for name, message in errors:
            print(f"  {name}: {' '.join(message.split())}")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: report.py RESULTS.json")
    context, results = load_results(sys.argv[1])
    print(f"\nHost: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"load average {context.get('load_avg', [0])[0]:.1f}; "
          f"Google Benchmark's own build: {context.get('library_build_type', '?')}")
    print("Times are CPU times of the benchmark thread; each figure is the median of the repetitions.")
    print_file_table("Parse (MB/s of input)", results, "parse", throughput)
    print_file_table("Compact write (MB/s of input)", results, "write_compact", throughput)
    print_file_table("Indented write, step 2 (MB/s of input)", results, "write_indented", throughput,
                     limit_operation="write_compact")
    print_file_table("Release of a parsed document (ms)", results, "release", release_ms, 2)
    print_file_table("Memory held by a parsed document (x input size)", results, "memory",
                     memory_ratio, 2)
    print_limit_ratios(results)
    print_growth_table(results)
    print_errors(results)
    check_targets(results).print()


if __name__ == "__main__":
    main()
