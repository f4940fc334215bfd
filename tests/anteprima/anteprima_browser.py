#!/usr/bin/env python3
"""The live preview of `scenario serve` in headless Chromium, through Selenium.

On the built-in scenario: the page shows its stations and signals, a hover
names a record, a save redraws the profile without a reload, a broken record
shows the error while the last good map stays, and a click on a message
centres the map on it, on the place the failed compile read it at when the
save moved it. Every text is large enough to read at 1280 px and 1920 px
wide, on the built-in and on 1000 km. Then it measures how long a save takes to reach the
page, on the built-in and on a generated line of 1000 km (figures, not a
pass/fail). A browser that asks for Italian gets the page, its messages and
the map in Italian. A screenshot of each step is kept in the artefacts' folder.
"""

import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

LINEA = "Morsalo_Torvia_linea.txt"
TRENO = "Morsalo_Torvia_R20417-.txt"


class Server:
    """`scenario serve` on a free port, until stopped with Ctrl-C."""

    def __init__(self, scenario, linea, treno, uscita):
        # Its output goes to a file: a pipe nobody reads would fill and hold the loop up.
        self.registro = tempfile.TemporaryFile(mode="w+")
        self.p = subprocess.Popen([scenario, "serve", linea, treno, "-o", uscita, "--port", "0"],
                                  stdout=self.registro, stderr=subprocess.STDOUT, text=True)
        fine = time.monotonic() + 30
        while True:
            self.registro.seek(0)
            m = re.search(r"serving the preview at (http://127\.0\.0\.1:\d+/)", self.registro.read())
            if m or self.p.poll() is not None or time.monotonic() > fine:
                break
            time.sleep(0.02)
        if not m:
            self.p.kill()
            self.registro.seek(0)
            raise SystemExit("serve did not print its address: " + self.registro.read())
        self.indirizzo = m.group(1)

    def ferma(self):
        self.p.send_signal(signal.SIGINT)
        try:
            return self.p.wait(20)
        finally:
            if self.p.poll() is None:
                self.p.kill()


def browser(lingue=None):
    o = Options()
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
              "--window-size=1500,1000", "--hide-scrollbars"):
        o.add_argument(a)
    if os.path.exists("/usr/bin/chromium"):
        o.binary_location = "/usr/bin/chromium"
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    if lingue:
        # The Accept-Language header of every request, as a browser set to these languages sends it.
        d.execute_cdp_cmd("Network.setUserAgentOverride",
                          {"userAgent": d.execute_script("return navigator.userAgent"), "acceptLanguage": lingue})
    return d


def leggi(p):
    with open(p, "rb") as f:
        return f.read()


def scrivi(p, b):
    # As an editor saves in place.
    with open(p, "r+b") as f:
        f.truncate(0)
        f.write(b)


def sostituisci(b, da, a):
    assert da in b, da
    return b.replace(da, a, 1)


def generazione(d):
    return d.execute_script("return window.__anteprima.generation")


def attendi(d, condizione, secondi=20, perche=""):
    return WebDriverWait(d, secondi, poll_frequency=0.02).until(lambda d: condizione(d), perche)


def attendi_generazione(d, oltre, secondi=30):
    """Waits, inside the page, until it shows a map newer than `oltre`."""
    return d.execute_async_script("""
        const oltre = arguments[0], fatto = arguments[arguments.length - 1];
        (function guarda() {
          if (window.__anteprima.generation > oltre) fatto(window.__anteprima.generation);
          else setTimeout(guarda, 2);
        })();""", oltre)


def attendi_evento(d, oltre):
    return attendi(d, lambda d: (d.execute_script(
        "return window.__anteprima.event && window.__anteprima.event.generation") or 0) > oltre)


def evento(d):
    return d.execute_script("return window.__anteprima.event")


def misura(d, testo, originale, da, verso, volte=10):
    """The times from a save to the page showing its map, in ms, and where
    each went: the round (compile and files), the map's fetch, its parse and
    swap on the page, and the frame after it (style, layout, paint)."""
    tempi, parti = [], []
    d.set_script_timeout(60)
    for i in range(volte):
        g = generazione(d)
        b = sostituisci(originale, da, verso[i % len(verso)])
        t0 = time.monotonic()
        scrivi(testo, b)
        attendi_generazione(d, g)
        tempi.append((time.monotonic() - t0) * 1000)
        time.sleep(0.15)
        t = d.execute_script("return window.__anteprima.timings") or {}
        t["round"] = evento(d)["duration_ms"]
        parti.append(t)
    return tempi, parti


# The smallest text of the map as shown (its font size in the drawing times
# the drawing's scale on the page), and of the page's own words, in CSS px.
CARATTERI = """
const svg = document.querySelector('#map svg');
const scala = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
let mappa = [Infinity, ''], pagina = [Infinity, ''];
for (const t of svg.querySelectorAll('text')) {
  if (!t.textContent.trim() || !t.getBoundingClientRect().width) continue;
  const px = parseFloat(getComputedStyle(t).fontSize) * scala;
  if (px < mappa[0]) mappa = [px, t.textContent.slice(0, 40)];
}
for (const el of document.querySelectorAll('header *, #banner, #diagnostics *, #tooltip, #tooltip *')) {
  if (!Array.from(el.childNodes).some((n) => n.nodeType === 3 && n.textContent.trim())) continue;
  const px = parseFloat(getComputedStyle(el).fontSize);
  if (px < pagina[0]) pagina = [px, (el.id || el.className || el.tagName) + ': ' + el.textContent.slice(0, 40)];
}
const riquadro = document.getElementById('map-pane');
return {scala: scala, mappa: mappa, pagina: pagina,
        tutta: riquadro.scrollWidth >= Math.floor(svg.getBoundingClientRect().width)};
"""
MINIMO_PX = 11


def leggibile(d, cartella, nome, larghezza=1280, altezza=800):
    """The page in a window of `larghezza` at zoom 100 %: every text of the
    map and of the page is at least MINIMO_PX on screen, and all of the
    drawing can be reached."""
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": larghezza, "height": altezza, "deviceScaleFactor": 1, "mobile": False})
    try:
        time.sleep(0.3)
        c = d.execute_script(CARATTERI)
        foto(d, cartella, nome)
        print("smallest text at %d px: map %.1f px (%s), page %.1f px (%s)"
              % (larghezza, c["mappa"][0], c["mappa"][1], c["pagina"][0], c["pagina"][1]))
        assert c["mappa"][0] >= MINIMO_PX, c
        assert c["pagina"][0] >= MINIMO_PX, c
        assert c["tutta"], c
    finally:
        d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        time.sleep(0.2)


def foto(d, cartella, nome):
    p = os.path.join(cartella, nome)
    d.save_screenshot(p)
    print("screenshot", p)


def italiano(s, linea, buono, artefatti):
    """A browser that asks for Italian: the page's words, the status line, the
    banner, the messages and the map's words are Italian."""
    d = browser("it-IT,it;q=0.9,en;q=0.8")
    try:
        d.get(s.indirizzo)
        attendi(d, lambda d: generazione(d) >= 1, perche="the first map in Italian")
        assert d.find_element(By.TAG_NAME, "html").get_attribute("lang") == "it"
        assert d.title == "anteprima dello scenario", d.title
        testi = {i: d.find_element(By.CSS_SELECTOR, s_).text for i, s_ in (
            ("mostra", "#range button[type=submit]"), ("intera", "#whole"), ("diagnostica", "#diagnostics h2"),
            ("stato", "#status"), ("messaggi", "#messages"))}
        assert testi["mostra"] == "Mostra" and testi["intera"] == "Tutta la linea", testi
        assert testi["diagnostica"] == "Diagnostica (0 errori, 0 avvisi)", testi
        assert testi["stato"].startswith("Compilato alle ") and "0 errori, 0 avvisi" in testi["stato"], testi
        assert testi["messaggi"] == "Nessun errore, nessun avviso.", testi
        svg = d.find_element(By.CSS_SELECTOR, "#map svg").text
        assert "velocità massima (km/h)" in svg and "km dall'origine" in svg and "progressiva (km)" in svg, svg[:300]
        assert "speed limit" not in svg

        # A broken curve: the banner and the message say it in Italian.
        e = evento(d)["generation"]
        scrivi(linea, sostituisci(buono, b"curvad4,  28300,  700", b"curvad4,  28300x,  700"))
        attendi_evento(d, e)
        banner = d.find_element(By.ID, "banner")
        attendi(d, lambda d: banner.is_displayed(), perche="the error banner in Italian")
        assert "L'ultima compilazione non è riuscita" in banner.text and "errore 25: " in banner.text, banner.text
        assert "ultima compilazione riuscita" in banner.text, banner.text
        voce = attendi(d, lambda d: d.find_elements(By.CSS_SELECTOR, "#messages li.error"), perche="the message")[0]
        assert "errore 25: l'inizio di curva" in voce.text, voce.text
        foto(d, artefatti, "7_italian.png")
        e = evento(d)["generation"]
        scrivi(linea, buono)
        attendi_evento(d, e)
    finally:
        d.quit()


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--scenario", required=True)
    a.add_argument("--genera", required=True)
    a.add_argument("--artefatti", required=True)
    o = a.parse_args()
    os.makedirs(o.artefatti, exist_ok=True)
    figure = {}
    with tempfile.TemporaryDirectory(prefix="anteprima_") as dir:
        subprocess.run([o.scenario, "init", dir], check=True, stdout=subprocess.DEVNULL)
        linea, treno, uscita = os.path.join(dir, LINEA), os.path.join(dir, TRENO), os.path.join(dir, "out")
        buono = leggi(linea)
        s = Server(o.scenario, linea, treno, uscita)
        d = browser()
        try:
            d.get(s.indirizzo)
            attendi(d, lambda d: generazione(d) >= 1, perche="the first map")
            stazioni = d.find_elements(By.CSS_SELECTOR, "#map [data-kind=stazione]")
            segnali = d.find_elements(By.CSS_SELECTOR, "#map [data-kind=segnale]")
            assert len(stazioni) == 12, len(stazioni)
            assert len(segnali) == 22, len(segnali)
            assert "0 errors, 0 warnings" in d.find_element(By.ID, "status").text
            foto(d, o.artefatti, "1_loaded.png")
            leggibile(d, o.artefatti, "1_loaded_1280.png")
            leggibile(d, o.artefatti, "1_loaded_1920.png", 1920, 1080)

            # Hover on Pradella.
            pradella = d.find_element(By.CSS_SELECTOR, "#plan [data-kind=stazione][data-position='7800']")
            ActionChains(d).move_to_element(pradella).perform()
            tip = d.find_element(By.ID, "tooltip")
            attendi(d, lambda d: tip.is_displayed(), perche="the tooltip")
            assert "stazione,    7800," in tip.text and "Pradella" in tip.text, tip.text
            assert "7800 m" in tip.text and "km 7.800" in tip.text and TRENO + ":22" in tip.text, tip.text
            foto(d, o.artefatti, "2_hover.png")

            # The train's run: the speed over its ceiling, answering a hover
            # with its own title, and the train graph.
            strisce = d.find_elements(By.CSS_SELECTOR, "#map #train-speed .speed-hover rect")
            assert len(strisce) > 100, len(strisce)
            titolo = d.execute_script("return arguments[0].querySelector('title').textContent",
                                      strisce[len(strisce) // 3])
            assert re.fullmatch(r"\d+ m \(\d+\.\d{3} km\): \d+ km/h at \d\d:\d\d:\d\d, under \d+ km/h", titolo), titolo
            assert len(d.find_elements(By.CSS_SELECTOR, "#map #train-speed circle.braking")) >= 9
            assert len(d.find_elements(By.CSS_SELECTOR, "#map #train-graph circle.late")) == 3
            ActionChains(d).move_by_offset(0, 400).perform()

            # A gradient changed on disk: the profile is redrawn, the page is the same page.
            d.execute_script("window.__segno = 'kept'")
            profilo = lambda d: d.execute_script(
                "return document.querySelectorAll('#map g.chart')[1].querySelector('path.profile').getAttribute('d')")
            prima = profilo(d)
            g = generazione(d)
            scrivi(linea, sostituisci(buono, b"pendenza,  46300,   -3", b"pendenza,  46300,   12"))
            attendi_generazione(d, g)
            assert profilo(d) != prima
            assert d.execute_script("return window.__segno") == "kept"
            foto(d, o.artefatti, "3_gradient.png")

            # A broken curve: the banner, the message at its line, the last good map.
            g = generazione(d)
            e = evento(d)["generation"]
            rotto = sostituisci(buono, b"curvad4,  28300,  700", b"curvad4,  28300x,  700")
            riga = rotto.split(b"\r\n").index(b"curvad4,  28300x,  700") + 1
            scrivi(linea, rotto)
            attendi_evento(d, e)
            banner = d.find_element(By.ID, "banner")
            attendi(d, lambda d: banner.is_displayed(), perche="the error banner")
            assert "error 25" in banner.text and "last good" in banner.text, banner.text
            voce = attendi(d, lambda d: d.find_elements(
                By.CSS_SELECTOR, "#messages li.error[data-line='%d']" % riga), perche="the message")[0]
            assert "%s:%d:" % (LINEA, riga) in voce.text, voce.text
            assert generazione(d) == g
            assert len(d.find_elements(By.CSS_SELECTOR, "#map [data-kind=stazione]")) == 12
            foto(d, o.artefatti, "4_error.png")

            # A click on the message centres the map on its record.
            caricate = d.execute_script("return window.__anteprima.loads")
            voce.click()
            attendi(d, lambda d: d.execute_script("return window.__anteprima.loads") > caricate)
            vista = d.execute_script("return window.__anteprima.view")
            assert vista and abs((vista["from"] + vista["to"]) / 2 - 28300) < 100, vista
            assert d.find_elements(By.CSS_SELECTOR, "#map .highlight[data-line='%d']" % riga)
            foto(d, o.artefatti, "5_centred.png")

            # The wheel zooms about the pointer, a drag moves along the line;
            # each redraws the part in view.
            from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
            piano = d.find_element(By.CSS_SELECTOR, "#map svg")
            caricate = d.execute_script("return window.__anteprima.loads")
            ActionChains(d).scroll_from_origin(ScrollOrigin.from_element(piano), 0, -120).perform()
            attendi(d, lambda d: d.execute_script("return window.__anteprima.loads") > caricate)
            zoom = d.execute_script("return window.__anteprima.view")
            assert zoom["to"] - zoom["from"] < vista["to"] - vista["from"], (zoom, vista)
            # The drawing is wider than its pane here: a drag scrolls the pane
            # first, and moves along the line by what is left.
            scorrimento = "return document.getElementById('map-pane').scrollLeft"
            d.execute_script("document.getElementById('map-pane').scrollLeft = 0")
            piano = d.find_element(By.CSS_SELECTOR, "#map svg")
            ActionChains(d).click_and_hold(piano).move_by_offset(-60, 0).move_by_offset(-60, 0).release().perform()
            attendi(d, lambda d: d.execute_script(scorrimento) >= 100, perche="the pane scrolled by the drag")
            time.sleep(0.3)
            assert d.execute_script("return window.__anteprima.view") == zoom
            d.execute_script("const r = document.getElementById('map-pane'); r.scrollLeft = r.scrollWidth")
            caricate = d.execute_script("return window.__anteprima.loads")
            piano = d.find_element(By.CSS_SELECTOR, "#map svg")
            ActionChains(d).click_and_hold(piano).move_by_offset(-150, 0).move_by_offset(-150, 0).release().perform()
            attendi(d, lambda d: d.execute_script("return window.__anteprima.loads") > caricate)
            mosso = d.execute_script("return window.__anteprima.view")
            assert mosso["from"] > zoom["from"] and abs((mosso["to"] - mosso["from"]) - (zoom["to"] - zoom["from"])) < 2, \
                (mosso, zoom)
            assert "drawn from %.3f km" % (mosso["from"] / 1000) in d.find_element(By.CSS_SELECTOR, "#map svg").text

            # A save that moves the curve and spoils its length: the map is the
            # last good one, with the curve at 28300 m, and a click on the
            # message centres on 35000 m, where the failed compile read it.
            e = evento(d)["generation"]
            scrivi(linea, sostituisci(buono, b"curvad4,  28300,  700", b"curvad4,  35000,  700x"))
            attendi_evento(d, e)
            voce = attendi(d, lambda d: d.find_elements(
                By.CSS_SELECTOR, "#messages li.error[data-line='%d']" % riga), perche="the moved curve's message")[0]
            assert "700x" in voce.text, voce.text
            caricate = d.execute_script("return window.__anteprima.loads")
            voce.click()
            attendi(d, lambda d: d.execute_script("return window.__anteprima.loads") > caricate)
            vista = d.execute_script("return window.__anteprima.view")
            assert vista and abs((vista["from"] + vista["to"]) / 2 - 35000) < 100, vista
            assert d.execute_script("return window.__anteprima.centre") == 35000
            # The old drawing's curve at 28300 m is not the one the message is about.
            assert not d.find_elements(By.CSS_SELECTOR, "#map .highlight[data-position='28300']")
            foto(d, o.artefatti, "5b_moved.png")

            # The same near the line's end: the part in view then holds the
            # end, and the grid's tail past it is drawn narrow, so the pane is
            # scrolled by the drawing's two scales, the line's and the tail's.
            e = evento(d)["generation"]
            scrivi(linea, sostituisci(buono, b"curvad4,  28300,  700", b"curvad4,  61000,  700x"))
            attendi_evento(d, e)
            voce = attendi(d, lambda d: d.find_elements(
                By.CSS_SELECTOR, "#messages li.error[data-line='%d']" % riga), perche="the curve's message near the end")[0]
            attendi(d, lambda d: "61000" in voce.text or "700x" in voce.text)
            caricate = d.execute_script("return window.__anteprima.loads")
            voce.click()
            attendi(d, lambda d: d.execute_script("return window.__anteprima.loads") > caricate)
            assert d.find_elements(By.CSS_SELECTOR, "#map #distance [data-tail-x], #map #distance[data-tail-x]"), \
                "the part in view draws the tail narrow"
            time.sleep(0.2)
            # 61 km in the pane's middle, or as near as the pane scrolls.
            fuori = d.execute_script("""
                const el = document.getElementById('map-pane');
                const riquadro = el.getBoundingClientRect();
                const tacca = [...document.querySelectorAll('#map #distance text')]
                    .find((t) => t.textContent.trim() === '61');
                if (!tacca) return null;
                const r = tacca.getBoundingClientRect();
                const x = (r.left + r.right) / 2 - (riquadro.left + riquadro.right) / 2;
                const fine = el.scrollLeft >= el.scrollWidth - el.clientWidth - 1;
                return {x: x, fine: fine, dentro: r.left >= riquadro.left && r.right <= riquadro.right,
                        vista: window.__anteprima.view};""")
            assert fuori is not None and (abs(fuori["x"]) < 40 or (fuori["fine"] and fuori["x"] > 0 and fuori["dentro"])), \
                "61 km is not in the pane's middle, nor in view with the pane scrolled to its end: %s" % fuori
            foto(d, o.artefatti, "5c_near_the_end.png")

            # Back to good, then the timing.
            e = evento(d)["generation"]
            scrivi(linea, buono)
            attendi_evento(d, e)
            d.find_element(By.ID, "whole").click()
            time.sleep(0.3)
            figure["built-in"] = misura(d, linea, buono, b"pendenza,  46300,   -3",
                                        [b"pendenza,  46300,   %d" % v for v in (4, -5)])
            elenco = sorted(os.listdir(uscita))
        finally:
            d.quit()
        try:
            italiano(s, linea, buono, o.artefatti)
        finally:
            stato = s.ferma()
        assert stato == 0, "serve ended with status %s" % stato
        # Ctrl-C leaves the files as they were, and no temporary file.
        assert sorted(os.listdir(uscita)) == elenco, (elenco, os.listdir(uscita))

        # 1000 km.
        lungo = os.path.join(dir, "lungo")
        subprocess.run([o.genera, lungo, "1000"], check=True)
        nomi = sorted(os.listdir(lungo))
        linea_l = os.path.join(lungo, [n for n in nomi if n.endswith("_linea.txt")][0])
        treno_l = os.path.join(lungo, [n for n in nomi if not n.endswith("_linea.txt")][0])
        testo_l = leggi(linea_l)
        m = re.search(rb"pendenza, +(\d+), +(-?\d+)", testo_l)
        s = Server(o.scenario, linea_l, treno_l, os.path.join(lungo, "out"))
        d = browser()
        try:
            d.get(s.indirizzo)
            attendi(d, lambda d: generazione(d) >= 1, 60, "the first map of 1000 km")
            foto(d, o.artefatti, "6_1000km.png")
            leggibile(d, o.artefatti, "6_1000km_1280.png")
            figure["1000 km"] = misura(d, linea_l, testo_l, m.group(0),
                                       [m.group(0).replace(m.group(2), v) for v in (b"7", b"-7")])
        finally:
            d.quit()
            stato = s.ferma()
        assert stato == 0, "serve ended with status %s" % stato

    for nome, (t, parti) in figure.items():
        print("save to page showing the new map, %s: median %.0f ms over %d saves (min %.0f, max %.0f)"
              % (nome, statistics.median(t), len(t), min(t), max(t)))
        mediane = []
        for k in ("round", "fetch", "bytes", "parse", "swap", "frame"):
            v = [p[k] for p in parti if p.get(k) is not None]
            if v:
                mediane.append("%s %.0f" % (k, statistics.median(v)))
        print("  medians: " + ", ".join(mediane) + " (ms; bytes of the map)")
    print("all steps passed")


if __name__ == "__main__":
    sys.exit(main())
