#!/usr/bin/env python3
"""The language server as a whole process on the dense 1,000 km pair: the
time from each change of the open train description to its published
diagnostics (median and 95th percentile over N edits, each sent as soon as
the previous version's diagnostics arrive) and the resident memory after
them. Usage: bench/lsp_misura.py SCENARIO DESCRIZIONI_DENSE [N] [RITARDO]"""
import json, os, statistics, subprocess, sys, tempfile, time

strumento, dense = sys.argv[1], sys.argv[2]
n = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
ritardo = sys.argv[4] if len(sys.argv) > 4 else "30"
cartella = tempfile.mkdtemp()
linea, treno = os.path.join(cartella, "linea.txt"), os.path.join(cartella, "treno.txt")
subprocess.run([dense, "1000000", linea, treno], check=True)
testo = open(treno, "rb").read().decode("cp1252")
uri = "file://" + treno
p = subprocess.Popen([strumento, "lsp", "--ritardo", ritardo], stdin=subprocess.PIPE, stdout=subprocess.PIPE)

def invia(m):
    b = json.dumps(m).encode()
    p.stdin.write(b"Content-Length: %d\r\n\r\n" % len(b) + b)
    p.stdin.flush()

def leggi():
    lunghezza = None
    while True:
        riga = p.stdout.readline()
        if riga in (b"\r\n", b"\n"):
            break
        if riga.lower().startswith(b"content-length:"):
            lunghezza = int(riga.split(b":")[1])
    return json.loads(p.stdout.read(lunghezza))

def attendi_versione(v):
    while True:
        m = leggi()
        if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri \
                and m["params"].get("version") == v:
            return

invia({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}})
leggi()
invia({"jsonrpc": "2.0", "method": "initialized", "params": {}})
invia({"jsonrpc": "2.0", "method": "textDocument/didOpen",
       "params": {"textDocument": {"uri": uri, "languageId": "scenario", "version": 1, "text": testo}}})
attendi_versione(1)
tempi = []
for v in range(2, n + 2):
    togli = v % 2 == 1
    fine = 1 if togli else 0
    inizio = time.monotonic()
    invia({"jsonrpc": "2.0", "method": "textDocument/didChange",
           "params": {"textDocument": {"uri": uri, "version": v},
                      "contentChanges": [{"range": {"start": {"line": 20000, "character": 0},
                                                    "end": {"line": 20000, "character": fine}},
                                          "text": "" if togli else " "}]}})
    attendi_versione(v)
    tempi.append((time.monotonic() - inizio) * 1000)
rss = [l for l in open("/proc/%d/status" % p.pid) if l.startswith(("VmRSS", "VmHWM"))]
invia({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
invia({"jsonrpc": "2.0", "method": "exit"})
p.wait()
tempi.sort()
print("edits %d, ritardo %s ms: median %.1f ms, p95 %.1f ms, max %.1f ms" %
      (n, ritardo, statistics.median(tempi), tempi[int(len(tempi) * 0.95)], tempi[-1]))
print(" ".join(x.strip() for x in rss))
