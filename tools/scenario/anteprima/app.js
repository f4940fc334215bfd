// The preview page: follows the compiles the server announces on /events,
// draws the map it serves for the part of the line in view, and lists the
// diagnostics. Everything it needs comes from its own server.
'use strict';

(function () {
  const SINISTRA = 70, LARGHEZZA = 1380, LARGHEZZA_SVG = 1600;  // as the map is drawn
  const $ = (id) => document.getElementById(id);
  const mappa = $('map'), tooltip = $('tooltip');

  // The page's words in the language it is served in: the server puts them
  // in the page, from the tool's catalogue (parole_anteprima.cc).
  const parole = JSON.parse($('words').textContent);
  // The words of `chiave` with their named values put in.
  function dici(chiave, valori) {
    const modello = chiave in parole ? parole[chiave] : chiave;
    return modello.replace(/\{([a-z_]+)\}/g, (tutto, nome) => (valori && nome in valori ? String(valori[nome]) : tutto));
  }
  for (const el of document.querySelectorAll('[data-w]')) {
    if (el.dataset.w in parole) el.textContent = parole[el.dataset.w];
  }

  // What the page shows; the tests read it too.
  const stato = {
    generation: 0,      // of the map shown
    event: null,        // the last event
    view: null,         // {from, to} in metres; null: the whole line
    length: 0,          // of the line, in metres
    centre: null,       // the metre the last click on a message centred
    loads: 0,
    timings: null,      // of the last map shown: {fetch, bytes, parse, swap, frame} in ms
  };
  window.__anteprima = stato;

  function km(m) { return (m / 1000).toFixed(3); }
  function parte() {
    return stato.view || { from: 0, to: Math.max(stato.length, 1) };
  }

  // ---- The map ------------------------------------------------------------------

  let richiesta = 0;
  let vistaMostrata = null;  // the part of the line the map shown is drawn for ('' the whole)
  function chiaveVista() {
    return stato.view ? km(stato.view.from) + '-' + km(stato.view.to) : '';
  }

  // The drawing's native tooltips would show beside the page's own, which
  // names an object's record.
  function senzaTitoli(el) {
    for (const t of el.querySelectorAll('[data-kind] > title')) t.remove();
    return el;
  }

  // Turns the map shown into the new one with the elements a patch brings;
  // false when the patch is not for the map shown.
  function applicaToppa(svg) {
    const vecchio = mappa.querySelector('svg');
    if (!vecchio || Number(svg.getAttribute('data-patch-of')) !== stato.generation) return false;
    const figli = vecchio.children;
    if (figli.length !== Number(svg.getAttribute('data-parts'))) return false;
    const indici = (svg.getAttribute('data-changed') || '').split(' ').filter((x) => x !== '').map(Number);
    const nuovi = Array.from(svg.children);
    if (nuovi.length !== indici.length) return false;
    const posti = indici.map((i) => figli[i]);
    if (posti.some((x) => !x)) return false;
    indici.forEach((i, k) => vecchio.replaceChild(senzaTitoli(document.importNode(nuovi[k], true)), posti[k]));
    vecchio.setAttribute('viewBox', svg.getAttribute('viewBox'));
    vecchio.style.transform = '';  // a drag at the line's end moved it for nothing
    return true;
  }

  async function caricaMappa(intera) {
    const mia = ++richiesta;
    // The map served is that of the last event's compile, or a later one.
    const generazione = stato.event ? stato.event.map_generation : 0;
    const vista = chiaveVista();
    const domanda = [];
    if (stato.view) domanda.push('from=' + km(stato.view.from), 'to=' + km(stato.view.to));
    // Of the part shown, only what changed since.
    if (!intera && vistaMostrata === vista && mappa.querySelector('svg')) domanda.push('since=' + stato.generation);
    const url = '/map.svg' + (domanda.length ? '?' + domanda.join('&') : '');
    const t0 = performance.now();
    const r = await fetch(url, { cache: 'no-store' });
    const testo = await r.text();
    if (mia !== richiesta) return;  // a later request is on its way
    const t1 = performance.now();
    const doc = new DOMParser().parseFromString(testo, 'image/svg+xml');
    const svg = doc.documentElement;
    if (!svg || svg.nodeName !== 'svg') return;
    const t2 = performance.now();
    const alto = window.scrollY;
    if (svg.hasAttribute('data-patch-of')) {
      if (!applicaToppa(svg)) return caricaMappa(true);
    } else {
      // As wide as the pane, and never narrower than drawn (the CSS pane scrolls).
      const larga = svg.viewBox && svg.viewBox.baseVal ? svg.viewBox.baseVal.width : 0;
      svg.removeAttribute('width');
      svg.removeAttribute('height');
      const vecchio = mappa.querySelector('svg');
      const nuovo = senzaTitoli(document.importNode(svg, true));
      if (larga > 0) nuovo.style.minWidth = larga + 'px';
      if (vecchio) mappa.replaceChild(nuovo, vecchio); else mappa.appendChild(nuovo);
    }
    if (scorriA !== null) scorri(scorriA);
    window.scrollTo(0, alto);
    vistaMostrata = vista;
    stato.generation = generazione;
    mappa.dataset.generation = String(stato.generation);
    stato.loads++;
    evidenzia();
    aggiornaCampi();
    const t3 = performance.now();
    const tempi = { fetch: t1 - t0, bytes: testo.length, parse: t2 - t1, swap: t3 - t2, frame: null,
                    patch: svg.hasAttribute('data-patch-of') };
    stato.timings = tempi;
    // Style, layout and paint come after the script, before the next frame.
    requestAnimationFrame(() => setTimeout(() => { tempi.frame = performance.now() - t3; }, 0));
  }

  let attesa = null;
  function ridisegnaPresto() {
    clearTimeout(attesa);
    attesa = setTimeout(() => caricaMappa(), 120);
  }

  function imposta(from, to) {
    const L = Math.max(stato.length, 1);
    let span = Math.min(Math.max(to - from, 200), L);
    from = Math.max(0, Math.min(from, L - span));
    stato.view = span >= L ? null : { from: Math.round(from), to: Math.round(from + span) };
  }

  function aggiornaCampi() {
    const p = parte();
    $('from').value = km(p.from);
    $('to').value = km(p.to);
  }

  // The drawing's scale along the line: one straight piece, or two where
  // the grid's tail past the line's end is drawn narrow (the axis then says
  // where the narrow band starts): the line from da to mc over SINISTRA to
  // xc, the tail from mc to a over the rest.
  function scalaDistanza(svg) {
    const p = parte();
    const asse = svg && svg.querySelector('#distance');
    const xc = asse && asse.dataset.tailX ? Number(asse.dataset.tailX) : NaN;
    if (isNaN(xc)) return { da: p.from, mc: p.to, xc: SINISTRA + LARGHEZZA, a: p.to };
    return { da: Number(asse.dataset.from), mc: Number(asse.dataset.tailFrom), xc: xc, a: Number(asse.dataset.to) };
  }
  function metroDiX(s, x) {
    if (x <= s.xc || s.a <= s.mc) return s.da + (x - SINISTRA) / (s.xc - SINISTRA) * (s.mc - s.da);
    return s.mc + (x - s.xc) / (SINISTRA + LARGHEZZA - s.xc) * (s.a - s.mc);
  }
  function xDiMetro(s, m) {
    if (m <= s.mc || s.a <= s.mc) return SINISTRA + (m - s.da) / (s.mc - s.da) * (s.xc - SINISTRA);
    return s.xc + (m - s.mc) / (s.a - s.mc) * (SINISTRA + LARGHEZZA - s.xc);
  }

  // The metre under a point of the screen, on the drawing's distance axis.
  function metroA(clientX) {
    const svg = mappa.querySelector('svg');
    const r = svg.getBoundingClientRect();
    const x = (clientX - r.left) / r.width * LARGHEZZA_SVG;
    return { m: metroDiX(scalaDistanza(svg), x), x: x, r: r };
  }

  // The drawing moved and scaled at once, until the new one comes.
  function anteprima(scala, spostamento) {
    const svg = mappa.querySelector('svg');
    if (svg) svg.style.transform = 'translateX(' + spostamento + 'px) scaleX(' + scala + ')';
  }

  // The pane, when narrower than the drawing, is scrolled to show the metre m in its middle.
  let scorriA = null;
  function scorri(m) {
    scorriA = null;
    const svg = mappa.querySelector('svg');
    const riquadro = $('map-pane');
    if (!svg || riquadro.scrollWidth <= riquadro.clientWidth) return;
    const x = xDiMetro(scalaDistanza(svg), m) * svg.getBoundingClientRect().width / LARGHEZZA_SVG;
    riquadro.scrollLeft = Math.max(0, x - riquadro.clientWidth / 2);
  }

  mappa.addEventListener('wheel', (e) => {
    if (!mappa.querySelector('svg') || !stato.length) return;
    // A sideways wheel scrolls the pane, as everywhere.
    if (e.shiftKey || Math.abs(e.deltaX) > Math.abs(e.deltaY)) return;
    e.preventDefault();
    const q = metroA(e.clientX);
    const p = parte();
    const fattore = e.deltaY > 0 ? 1.25 : 0.8;
    const span = (p.to - p.from) * fattore;
    const quota = (q.x - SINISTRA) / LARGHEZZA;
    imposta(q.m - quota * span, q.m - quota * span + span);
    const n = parte();
    const scala = (p.to - p.from) / (n.to - n.from);
    const px = q.r.width / LARGHEZZA_SVG * LARGHEZZA / (p.to - p.from);  // pixels per metre
    anteprima(scala, (SINISTRA * q.r.width / LARGHEZZA_SVG) * (1 - scala) - (n.from - p.from) * px * scala);
    aggiornaCampi();
    ridisegnaPresto();
  }, { passive: false });

  // A drag first scrolls the pane, while the drawing is wider than it, then
  // moves along the line by what is left.
  let trascina = null;
  mappa.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || !mappa.querySelector('svg')) return;
    trascina = { x: e.clientX, mosso: false, p: parte(), s0: $('map-pane').scrollLeft, resto: 0 };
  });
  window.addEventListener('pointermove', (e) => {
    if (!trascina) return;
    const dx = e.clientX - trascina.x;
    if (Math.abs(dx) > 3) { trascina.mosso = true; mappa.classList.add('dragging'); }
    if (!trascina.mosso) return;
    const riquadro = $('map-pane');
    const massimo = riquadro.scrollWidth - riquadro.clientWidth;
    const s = Math.max(0, Math.min(massimo, trascina.s0 - dx));
    riquadro.scrollLeft = s;
    trascina.resto = dx - (trascina.s0 - s);
    anteprima(1, trascina.resto);
  });
  window.addEventListener('pointerup', () => {
    if (!trascina) return;
    const t = trascina;
    trascina = null;
    mappa.classList.remove('dragging');
    if (!t.mosso || Math.abs(t.resto) < 1) { anteprima(1, 0); return; }
    const svg = mappa.querySelector('svg');
    const r = svg.getBoundingClientRect();
    // Metres a pixel at the line's own scale, not the narrow tail's.
    const sc = scalaDistanza(svg);
    const mpp = (sc.mc - sc.da) / (r.width / LARGHEZZA_SVG * (sc.xc - SINISTRA));
    const dm = -t.resto * mpp;
    imposta(t.p.from + dm, t.p.to + dm);
    aggiornaCampi();
    ridisegnaPresto();
  });

  $('range').addEventListener('submit', (e) => {
    e.preventDefault();
    const a = parseFloat($('from').value), b = parseFloat($('to').value);
    if (!(b > a)) return;
    imposta(a * 1000, b * 1000);
    caricaMappa();
  });
  $('whole').addEventListener('click', () => { stato.view = null; $('map-pane').scrollLeft = 0; caricaMappa(); });

  // ---- The tooltip ------------------------------------------------------------------

  function oggetto(el) {
    return el && el.closest ? el.closest('#map [data-kind]') : null;
  }
  mappa.addEventListener('mouseover', (e) => {
    const o = oggetto(e.target);
    if (!o) return;
    const d = o.dataset;
    const pos = Number(d.position);
    tooltip.replaceChildren();
    const riga = document.createElement('div');
    riga.className = 'record';
    riga.textContent = d.record;
    const dove = document.createElement('div');
    dove.textContent = d.file + ':' + d.line + ' \u00b7 ' + d.kind;
    const metri = document.createElement('div');
    // The place as the server names it: the position given, its cell and what the cell takes.
    metri.textContent = (d.place || dici('cell', { metres: pos, cell: d.cell })) +
      ' \u00b7 km ' + km(pos);
    tooltip.append(riga, dove, metri);
    tooltip.hidden = false;
    sposta(e);
  });
  mappa.addEventListener('mousemove', (e) => { if (!tooltip.hidden) sposta(e); });
  mappa.addEventListener('mouseout', (e) => {
    if (oggetto(e.target) && !oggetto(e.relatedTarget)) tooltip.hidden = true;
  });
  function sposta(e) {
    const x = Math.min(e.clientX + 14, window.innerWidth - tooltip.offsetWidth - 8);
    tooltip.style.left = Math.max(0, x) + 'px';
    tooltip.style.top = (e.clientY + 16) + 'px';
  }

  // ---- The diagnostics ---------------------------------------------------------------

  let scelto = null;  // {file, line}: the message clicked, whose object is highlighted
  function evidenzia() {
    for (const el of mappa.querySelectorAll('.highlight')) el.classList.remove('highlight');
    if (!scelto) return;
    for (const el of oggettiDi(scelto)) el.classList.add('highlight');
  }
  // The objects of the map shown that the record at l.file:l.line placed.
  // A map older than the message's compile (the last good one, kept after a
  // failed compile) may have another record at that line, or this one
  // elsewhere: there only an object at the metre the record now gives is it.
  function oggettiDi(l) {
    const ev = stato.event || {};
    const vecchia = ev.map_generation !== ev.generation && typeof l.posto === 'number';
    return Array.from(mappa.querySelectorAll('[data-kind]'))
      .filter((el) => el.dataset.file === l.file && Number(el.dataset.line) === l.line &&
        (!vecchia || Number(el.dataset.position) === l.posto));
  }

  function link(modello, percorso, l) {
    return modello.replace('{path}', encodeURI(percorso)).replace('{line}', String(l.line))
      .replace('{column}', String(l.column || 1));
  }

  function mostraDiagnostiche(j) {
    const voci = [];
    const ordine = {};
    (j.encodings || []).forEach((e, i) => { ordine[e.file] = i; });
    // record_position: the metre of the message's record in the compile it comes from.
    if (j.message) voci.push({ genere: 'error', file: j.file, line: j.line, column: j.column, message: j.message,
      notes: j.notes || [], posizione: j.numero_errore ? j.posizione_errore : null, codice: j.numero_errore,
      posto: j.record_position });
    // The errors after the first, and what the texts lose.
    for (const e of j.errors || []) voci.push({ genere: 'error', file: e.file, line: e.line, column: e.column,
      message: e.message, notes: e.notes || [], posizione: e.posizione_errore, codice: e.numero_errore || e.code,
      posto: e.record_position });
    for (const w of j.warnings || []) voci.push({ genere: 'warning', file: w.file, line: w.line, column: w.column,
      message: w.message, notes: w.notes || [], posizione: null, posto: w.record_position });
    const chiave = (v) => [v.file in ordine ? ordine[v.file] : 9, v.line || 0, v.column || 0];
    voci.sort((a, b) => {
      const x = chiave(a), y = chiave(b);
      return x[0] - y[0] || x[1] - y[1] || x[2] - y[2];
    });
    const lista = $('messages');
    lista.replaceChildren();
    const errori = voci.filter((v) => v.genere === 'error').length;
    const avvisi = voci.length - errori;
    $('count').textContent = dici('count', {
      errors: dici(errori === 1 ? 'error_one' : 'error_many', { n: errori }),
      warnings: dici(avvisi === 1 ? 'warning_one' : 'warning_many', { n: avvisi }),
    });
    if (!voci.length) {
      const li = document.createElement('li');
      li.className = 'none';
      li.textContent = dici('none');
      lista.append(li);
    }
    const ev = stato.event || {};
    for (const v of voci) {
      const li = document.createElement('li');
      li.className = v.genere;
      li.dataset.file = v.file || '';
      li.dataset.line = v.line || '';
      const luogo = document.createElement('div');
      luogo.className = 'place';
      luogo.textContent = v.file ? v.file + ':' + v.line + ':' + v.column : dici('no_place');
      const percorso = ev.paths && v.file ? ev.paths[v.file] : null;
      if (percorso && v.line && ev.editor) {
        const a = document.createElement('a');
        a.className = 'editor';
        a.href = link(ev.editor, percorso, v);
        a.textContent = dici('editor');
        a.addEventListener('click', (e) => e.stopPropagation());
        luogo.append(a);
      }
      const cosa = document.createElement('div');
      cosa.className = 'what';
      // An error of the builder has its number; one of what the texts lose, its code.
      const errore = typeof v.codice !== 'number' ? dici('error')
        : v.posizione ? dici('error_at', { code: v.codice, position: v.posizione })
          : dici('error_code', { code: v.codice });
      cosa.textContent = (v.genere === 'error' ? errore : dici('warning')) + v.message;
      li.append(luogo, cosa);
      for (const n of v.notes) {
        const d = document.createElement('div');
        d.className = 'note';
        d.textContent = (n.file ? n.file + ':' + n.line + ': ' : '') + n.message;
        li.append(d);
      }
      li.addEventListener('click', () => centra(v));
      lista.append(li);
    }
  }

  // Centres the map on a message's record: the metre the record gives in
  // the compile the message comes from (record_position). Where that compile
  // gives none (a place it could not read as a number, a message at no
  // record), the metre of the record's object on the map shown, which after
  // a failed compile is the last good one's, or else the error's position.
  function centra(v) {
    scelto = v.file && v.line ? { file: v.file, line: v.line, posto: v.posto } : null;
    const o = scelto ? oggettiDi(scelto)[0] : null;
    const m = typeof v.posto === 'number' ? v.posto : o ? Number(o.dataset.position) : v.posizione;
    if (m === null || m === undefined || isNaN(m)) { evidenzia(); return; }
    const p = parte();
    const span = stato.view ? p.to - p.from : Math.min(stato.length, 10000);
    imposta(m - span / 2, m + span / 2);
    stato.centre = m;
    scorriA = m;
    caricaMappa();
  }

  async function caricaDiagnostiche() {
    const r = await fetch('/diagnostics.json', { cache: 'no-store' });
    mostraDiagnostiche(await r.json());
  }

  // ---- The compiles --------------------------------------------------------------------

  function mostraStato(ev) {
    const s = $('status');
    const valori = { time: ev.time, verdict: ev.verdict, ms: ev.duration_ms };
    s.textContent = ev.compiled ? dici('compiled', valori)
      : dici('not_compiled', valori);
    s.classList.toggle('failed', !!ev.failed);
    const b = $('banner');
    if (ev.failed && ev.error) {
      b.textContent = dici('failed', { error: ev.error }) +
        (ev.map_generation !== ev.generation ? '\n' + dici('old_map') : '');
      b.hidden = false;
    } else {
      b.hidden = true;
    }
  }

  async function suCompilazione(ev) {
    stato.event = ev;
    if (ev.length) stato.length = ev.length;
    mostraStato(ev);
    const lavori = [caricaDiagnostiche()];
    if (ev.map_generation !== stato.generation) lavori.push(caricaMappa());
    await Promise.all(lavori);
  }

  const eventi = new EventSource('/events');
  eventi.addEventListener('compile', (e) => { suCompilazione(JSON.parse(e.data)); });
})();
