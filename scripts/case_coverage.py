#!/usr/bin/env python3
"""Which test cases reach library code that no other case reaches.

Runs every GoogleTest case of an instrumented tree (the one scripts/coverage.sh
builds) on its own, reads the arc counters the library's objects wrote, and
prints the cases a smallest-lines cover of all counters can do without, with
their lines in the sources. Cases named in a keep list (one Suite.Case per line,
for the guards of past faults) are always kept.

  scripts/case_coverage.py run   [--tree build/coverage] [--out cases.json] [-R regex]
  scripts/case_coverage.py cover [--out cases.json] [--keep FILE] [--sources DIR]
"""
import argparse, json, os, re, struct, subprocess, sys

FUNCTION_TAG, ARCS_TAG = 0x01000000, 0x01a10000
LIBRARY_SKIP = re.compile(r'/(tests|apps|bench)/')


def counters_hit(tree, ids):
    """Indexes (in `ids`) of the library counters the last run left above zero."""
    hit = 0
    for top, _, files in os.walk(tree):
        for name in files:
            if not name.endswith('.gcda'):
                continue
            path = os.path.join(top, name)
            if LIBRARY_SKIP.search(path[len(tree):]):
                continue
            data = open(path, 'rb').read()
            at, function = 16, 0  # magic, version, stamp, checksum
            while at + 8 <= len(data):
                tag, length = struct.unpack_from('<Ii', data, at)
                at += 8
                if length < 0:  # a record of zeros written without its data
                    continue
                if at + length > len(data):  # cut short by a test that limits file sizes
                    break
                if tag == FUNCTION_TAG and length >= 4:
                    function = struct.unpack_from('<I', data, at)[0]
                elif tag == ARCS_TAG:
                    for k in range(length // 8):
                        if struct.unpack_from('<Q', data, at + 8 * k)[0]:
                            key = (path, function, k)
                            hit |= 1 << ids.setdefault(key, len(ids))
                at += length
    return hit


def clear_counters(tree):
    for top, _, files in os.walk(tree):
        for name in files:
            if name.endswith('.gcda'):
                os.remove(os.path.join(top, name))


def cases_of(command, cwd, env):
    listed = subprocess.run(command + ['--gtest_list_tests'], cwd=cwd, env=env,
                            capture_output=True, text=True, timeout=120).stdout
    suite, cases = None, []
    for line in listed.splitlines():
        if not line.strip() or line.startswith('Running main'):
            continue
        if not line.startswith(' '):
            suite = line.split()[0]
        else:
            cases.append(suite + line.split()[0])
    return cases


def run(args):
    tree = os.path.abspath(args.tree)
    tests = json.loads(subprocess.run(['ctest', '--test-dir', tree, '--show-only=json-v1'],
                                      capture_output=True, text=True, check=True).stdout)['tests']
    ids, result = {}, []
    for test in tests:
        if args.R and not re.search(args.R, test['name']):
            continue
        props = {p['name']: p['value'] for p in test.get('properties', [])}
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
        for item in props.get('ENVIRONMENT', []):
            key, _, value = item.partition('=')
            env[key] = value
        command, cwd = test['command'], props.get('WORKING_DIRECTORY', tree)
        try:
            cases = cases_of(command, cwd, env)
        except (OSError, subprocess.SubprocessError):
            continue
        for case in cases:
            clear_counters(tree)
            try:
                done = subprocess.run(command + ['--gtest_filter=' + case], cwd=cwd, env=env,
                                      capture_output=True, timeout=300).returncode
            except subprocess.TimeoutExpired:
                done = -1
            result.append({'program': test['name'], 'case': case, 'passed': done == 0,
                           'hit': format(counters_hit(tree, ids), 'x')})
            print(f"{test['name']} {case} {'ok' if done == 0 else 'FAILED'}", file=sys.stderr)
    json.dump({'counters': len(ids), 'cases': result}, open(args.out, 'w'))


def case_lines(root):
    """Suite.Case -> (file, first line, last line) of its TEST/TEST_F/TEST_P block."""
    found = {}
    head = re.compile(r'^(TEST|TEST_F|TEST_P)\((\w+),\s*(\w+)\)')
    for top, _, files in os.walk(os.path.join(root, 'tests')):
        for name in files:
            if not name.endswith(('.cpp', '.cc')):
                continue
            path = os.path.join(top, name)
            lines = open(path, errors='replace').read().split('\n')
            for i, line in enumerate(lines):
                m = head.match(line)
                if not m:
                    continue
                depth, j, opened = 0, i, False
                while j < len(lines):
                    depth += lines[j].count('{') - lines[j].count('}')
                    opened = opened or '{' in lines[j]
                    if opened and depth <= 0:
                        break
                    j += 1
                found[m.group(2) + '.' + m.group(3)] = (os.path.relpath(path, root), i + 1, j + 1)
    return found


def cover(args):
    data = json.load(open(args.out))
    keep = set()
    if args.keep:
        keep = {l.strip() for l in open(args.keep) if l.strip() and not l.startswith('#')}
    root = args.sources or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    where = case_lines(root)
    units = {}  # a parameterised case counts as one unit with all its instances
    for c in data['cases']:
        name = re.sub(r'^\w+/', '', c['case'])
        name = re.sub(r'/\d+$', '', name)
        unit = units.setdefault(name, {'hit': 0, 'program': c['program']})
        unit['hit'] |= int(c['hit'], 16)
    total = 0
    for u in units.values():
        total |= u['hit']
    covered, chosen = 0, set()
    for name, u in units.items():
        if name in keep or name not in where:
            chosen.add(name)
            covered |= u['hit']
    left = {n: u for n, u in units.items() if n not in chosen}
    while covered != total:
        def gain(n):
            f, a, b = where[n]
            return (left[n]['hit'] & ~covered).bit_count() / (b - a + 1)
        best = max(left, key=gain)
        if gain(best) == 0:
            break
        chosen.add(best)
        covered |= left.pop(best)['hit']
    spare = sorted(left, key=lambda n: where[n])
    lines = sum(where[n][2] - where[n][1] + 1 for n in spare)
    for n in spare:
        f, a, b = where[n]
        print(f'{f}:{a}-{b} {n} ({units[n]["program"]})')
    print(f'{len(spare)} of {len(units)} cases add no counter the others miss: {lines} lines',
          file=sys.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('step', choices=['run', 'cover'])
    parser.add_argument('--tree', default='build/coverage')
    parser.add_argument('--out', default='build/coverage/cases.json')
    parser.add_argument('--keep')
    parser.add_argument('--sources', help='the source tree the instrumented tree was built from')
    parser.add_argument('-R')
    args = parser.parse_args()
    run(args) if args.step == 'run' else cover(args)


if __name__ == '__main__':
    main()
