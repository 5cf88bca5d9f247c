#!/usr/bin/env bash
# The language server in a real editor, set up as docs/editori.md tells:
# Debian's Neovim (0.7.2), headless, runs the first Lua block of the
# document's Neovim section as written, opens a train description with a
# slip beside its line, waits for the server's diagnostic, shows the hover
# with `K`, completes, applies the quick fix through the code action menu and
# formats. Usage: tests/neovim_lsp.sh build/scenario
set -euo pipefail
cd "$(dirname "$0")/.."
export SCENARIO_STRUMENTO=$(realpath "${1:?uso: tests/neovim_lsp.sh SCENARIO}")
export SCENARIO_CARTELLA=$(mktemp -d)
trap 'rm -rf "$SCENARIO_CARTELLA"' EXIT

# The set-up as the document gives it.
awk '/^## Neovim/ { dentro = 1 } dentro && /^```lua/ { blocco = 1; next } blocco && /^```/ { exit } blocco { print }' \
  docs/editori.md > "$SCENARIO_CARTELLA/init.lua"
[ -s "$SCENARIO_CARTELLA/init.lua" ] || { echo "neovim_lsp: no Lua block in docs/editori.md" >&2; exit 1; }

"$SCENARIO_STRUMENTO" nuovo "$SCENARIO_CARTELLA/coppia" >/dev/null
# The slip: "stazione" misspelt on the second station's line.
sed -i 's/^stazione,    3250/stazone,    3250/' "$SCENARIO_CARTELLA/coppia/treno.txt"
export SCENARIO_RIGA=$(grep -n '^stazone' "$SCENARIO_CARTELLA/coppia/treno.txt" | cut -d: -f1)

cat > "$SCENARIO_CARTELLA/prova.lua" <<'LUA'
local function prova()
  local cartella = os.getenv('SCENARIO_CARTELLA') .. '/coppia'
  local riga = tonumber(os.getenv('SCENARIO_RIGA'))
  vim.g.scenario_percorso = os.getenv('SCENARIO_STRUMENTO')
  dofile(os.getenv('SCENARIO_CARTELLA') .. '/init.lua')
  vim.cmd('edit ' .. cartella .. '/treno.txt')
  local buf = vim.api.nvim_get_current_buf()
  assert(vim.bo[buf].fileencoding == 'cp1252', 'fileencoding ' .. vim.bo[buf].fileencoding)
  assert(vim.bo[buf].omnifunc == 'v:lua.vim.lsp.omnifunc', 'omnifunc "' .. vim.bo[buf].omnifunc .. '"')

  local trovata
  local ok = vim.wait(20000, function()
    for _, d in ipairs(vim.diagnostic.get(buf)) do
      if d.message:find('stazone', 1, true) then
        trovata = d
        return true
      end
    end
    return false
  end, 50)
  assert(ok, 'no diagnostic about "stazone" within 20 s')
  assert(trovata.lnum == riga - 1, 'diagnostic at line ' .. (trovata.lnum + 1) .. ', not ' .. riga)
  assert(trovata.col == 0 and trovata.end_col == 7, 'range ' .. trovata.col .. '-' .. trovata.end_col)
  assert(trovata.severity == vim.diagnostic.severity.WARN, 'severity ' .. tostring(trovata.severity))
  print('diagnostica: riga ' .. (trovata.lnum + 1) .. ': ' .. trovata.message .. '\n')

  -- K on the keyword of a signal opens the hover in a floating window.
  local riga_segnale = vim.fn.search('^segnale', 'n')
  vim.api.nvim_win_set_cursor(0, { riga_segnale, 2 })
  vim.cmd('normal K')
  local testo
  ok = vim.wait(10000, function()
    for _, w in ipairs(vim.api.nvim_list_wins()) do
      if vim.api.nvim_win_get_config(w).relative ~= '' then
        testo = table.concat(vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(w), 0, -1, false), '\n')
        return true
      end
    end
    return false
  end, 50)
  assert(ok, 'K opened no hover window')
  assert(testo:find('segnale', 1, true) and testo:find('sx', 1, true), 'hover without sx: ' .. testo)
  print('hover (K): ' .. testo:match('^[^\n]*') .. '\n')
  vim.cmd('wincmd p')
  for _, w in ipairs(vim.api.nvim_list_wins()) do
    if vim.api.nvim_win_get_config(w).relative ~= '' then vim.api.nvim_win_close(w, true) end
  end

  local cliente = vim.lsp.get_active_clients()[1]
  -- Completion as omnifunc asks for it: Neovim 0.7 takes no snippets, so
  -- none comes.
  -- On a new line after a signal, "seg" typed.
  vim.api.nvim_buf_set_lines(buf, riga_segnale, riga_segnale, false, { 'seg' })
  local risposta = cliente.request_sync('textDocument/completion', {
    textDocument = { uri = vim.uri_from_bufnr(buf) },
    position = { line = riga_segnale, character = 3 },
  }, 10000, buf)
  vim.api.nvim_buf_set_lines(buf, riga_segnale, riga_segnale + 1, false, {})
  assert(risposta and risposta.result, 'no completion: ' .. vim.inspect(risposta))
  local voci = risposta.result.items
  assert(#voci > 0, 'no completion items')
  for _, v in ipairs(voci) do
    assert(v.insertTextFormat == 1 and not v.textEdit.newText:find('$', 1, true), 'a snippet: ' .. vim.inspect(v))
  end
  local items = vim.lsp.util.text_document_completion_list_to_complete_items(risposta.result, 'seg')
  assert(#items > 0 and items[1].word == 'segnale, ', 'completion: ' .. vim.inspect(items[1] and items[1].word))
  print('completamento: ' .. items[1].word .. '\n')

  -- The code action menu on the slip's line; the first (preferred) action
  -- is chosen, as an author picks "1".
  vim.ui.select = function(scelte, _, scelto) scelto(scelte[1], 1) end
  vim.api.nvim_win_set_cursor(0, { riga, 0 })
  vim.lsp.buf.code_action()
  ok = vim.wait(10000, function()
    return vim.api.nvim_buf_get_lines(buf, riga - 1, riga, false)[1]:find('^stazione,') ~= nil
  end, 50)
  assert(ok, 'quick fix not applied: ' .. vim.api.nvim_buf_get_lines(buf, riga - 1, riga, false)[1])
  print('correzione: ' .. vim.api.nvim_buf_get_lines(buf, riga - 1, riga, false)[1]:sub(1, 20) .. '\n')

  -- Formatting, by whichever call this Neovim has.
  vim.api.nvim_buf_set_lines(buf, riga_segnale - 1, riga_segnale - 1, false, { 'segnale,6100,2,3,1,0,0,0,0,0,0,0' })
  if vim.lsp.buf.format then vim.lsp.buf.format() else vim.lsp.buf.formatting_sync() end
  local dopo = vim.api.nvim_buf_get_lines(buf, riga_segnale - 1, riga_segnale, false)[1]
  assert(dopo ~= 'segnale,6100,2,3,1,0,0,0,0,0,0,0', 'not formatted: ' .. dopo)
  print('formattazione: ' .. dopo .. '\n')
end

local ok, errore = pcall(prova)
if not ok then
  io.stderr:write('neovim_lsp: ' .. tostring(errore) .. '\n')
  vim.cmd('cquit 1')
end
vim.cmd('qall!')
LUA
timeout 120 nvim --headless --clean -u NONE -c "luafile $SCENARIO_CARTELLA/prova.lua"
echo
echo "neovim_lsp: 1 passed, 0 failed"
