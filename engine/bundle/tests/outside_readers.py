"""Checks a written bundle with readers outside the engine: unzip, Python's zipfile and sha256sum.

usage: outside_readers.py BUNDLE ENTRY=METHOD ...   (METHOD is "stored" or "deflated", in archive order)
Exits 0 when every check passes, else prints what failed and exits 1.
"""
import hashlib
import json
import subprocess
import sys
import zipfile

bundle, expected = sys.argv[1], [a.split("=") for a in sys.argv[2:]]
problems = []

listing = subprocess.run(["unzip", "-Z", bundle], capture_output=True, text=True, check=True).stdout.splitlines()
rows = [line for line in listing if line.startswith("-")]
names = [row.split()[-1] for row in rows]
if names != [e for e, _ in expected]:
    problems.append(f"unzip -Z lists {names}")
for row in rows:
    if not row.startswith("-rw-------"):
        problems.append(f"permissions: {row}")
if subprocess.run(["unzip", "-tq", bundle], capture_output=True).returncode != 0:
    problems.append("unzip -t failed")

methods = {zipfile.ZIP_STORED: "stored", zipfile.ZIP_DEFLATED: "deflated"}
with zipfile.ZipFile(bundle) as archive:
    if archive.testzip() is not None:
        problems.append("testzip found a bad entry")
    if archive.comment:
        problems.append("archive has a comment")
    infos = archive.infolist()
    for info, (name, method) in zip(infos, expected):
        if methods.get(info.compress_type) != method:
            problems.append(f"{name} is {info.compress_type}, expected {method}")
    manifest = json.loads(archive.read("manifest.json"))
    declared = {manifest["document"]["entry"]: manifest["document"]["sha256"]}
    declared.update({a["entry"]: a["sha256"] for a in manifest["assets"]})
    for name, digest in declared.items():
        data = archive.read(name)
        outside = subprocess.run(["sha256sum"], input=data, capture_output=True, check=True).stdout.split()[0]
        if outside.decode() != digest or hashlib.sha256(data).hexdigest() != digest:
            problems.append(f"digest of {name}")

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
