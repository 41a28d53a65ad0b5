#!/usr/bin/env bash
# Screenshots of every window of the program, as a person opens them from the
# menu, under Xvfb with the openbox window manager:
#   scripts/screenshots.sh [OUT_DIR] [DPI]     (default out/screenshots, 96)
# Each window is saved with its frame, named after its instance.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/out/screenshots}
dpi=${2:-96}
program=${LOJA:-$root/build/loja}
[ -x "$program" ] || { cmake -S "$root" -B "$root/build" -G Ninja >/dev/null && cmake --build "$root/build" --target loja; }
mkdir -p "$out"

source "$root/scripts/xsession.sh"
xsession_start 1024x768 "$dpi"
"$program" &
xsession_pids+=($!)
loja=$!

wait_title() {
  xdotool search --sync --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|/]/\\&/g')\$" | head -n 1
}

shot() { # window id, file name
  local id=$1 name=$2 x y w h
  sleep 0.4
  read -r x y w h < <(xwininfo -id "$id" |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
  # xwininfo gives the client area; the frame adds the window manager's borders.
  local extents
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r l r t b <<<"$extents"
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" "$out/$name.png"
  echo "$out/$name.png"
}

open() { # keys..., then the title, then the file name
  local name=${*: -1} title=${*: -2:1} keys=("${@:1:$#-2}") k id
  for k in "${keys[@]}"; do
    xdotool key "$k"
    sleep 0.25
  done
  id=$(wait_title "$title")
  shot "$id" "$name"
}

shot "$(wait_title 'Menu Principal')" frmPrincipal
open alt+f Return "Cadastro de Funcionários" frmCadastroFuncionario
xdotool key alt+F4; sleep 0.3
open alt+f Down Return "Consultas de Funcionários" frmConsultaFuncionario
open alt+m frmAtualizaFuncionario frmAtualizaFuncionario
xdotool key alt+F4; sleep 0.3; xdotool key alt+F4; sleep 0.3
open alt+p Right Right Return "Cadastro de Clientes" frmCadastroClientes
xdotool key alt+F4; sleep 0.3
open alt+p Right Right Down Return "Consultas de Cadastro de Clientes" frmConsultaCliente
open alt+m "Atualizaçao do Cadastro de Clientes" frmAtualizaClientes
xdotool key alt+F4; sleep 0.3; xdotool key alt+F4; sleep 0.3
open alt+p Return "Cadastro de Produtos" frmCadastroProduto
xdotool key alt+F4; sleep 0.3
open alt+p Down Return "Consulta de Produtos" frmConsultaProduto
xdotool key alt+F4; sleep 0.3
open alt+p Down Down Return "Alteração de Preço de Produtos" frmAlterarPreco
xdotool key alt+F4; sleep 0.3
open alt+p Down Down Down Return "Impressão de Relatório p/ Funcionário" frmImprimirFuncionario
xdotool key alt+F4; sleep 0.3
open alt+p Down Down Down Down Return "Relatorio de Compra" frmRelatorioCompra
xdotool key alt+F4; sleep 0.3
xdotool key alt+s
wait "$loja"
