// The unit cost of every level by the cheapest way and by each reference
// route, on a logarithmic scale, with the levels where buying is cheapest
// marked. The lines differ in width and dash as well as colour, so the chart
// reads without colour and a route that coincides with the cheapest way
// still shows; the legend shows the dashes, and the values at the pointer.

const STYLES = [
  { stroke: 'rgba(31, 78, 156, 0.45)', width: 7, dash: [], marker: 'solid' },
  { stroke: '#9c3b1f', width: 2, dash: [8, 4], marker: 'dashed' },
  { stroke: '#2f7a2f', width: 2, dash: [2, 3], marker: 'dotted' },
];
const BOUGHT = { stroke: '#1a1a1a', fill: '#e08a00' };
const HEIGHT = 260;
// The narrowest room, in CSS pixels, in which a level's label reads apart
// from its neighbours'.
const MIN_LABEL_SPACING = 26;

// A log scale has no place for zero or a missing cost: those are gaps.
const valueOf = (digits) => (digits === null || Number(digits) <= 0 ? null : Number(digits));

// The charting library, fetched once, when the first chart is drawn.
let library = null;
const loadLibrary = () => {
  library ??= import('uplot').then((module) => module.default);
  return library;
};

// The level axis's labels for `levels` across `width` CSS pixels: every
// level where there is room, else every other one.
export function levelLabels(levels, width) {
  const roomy = width / levels.length >= MIN_LABEL_SPACING;
  return levels.map((level) => (roomy || level % 2 === 1 ? String(level) : ''));
}

export class CostChart {
  // `texts`: the library's words for the axes, the series and the values.
  constructor(host, texts) {
    this.host = host;
    this.texts = texts;
    this.drawn = 0; // counts draws, so that a late library load draws only the latest
    this.plot = null;
    // The chart follows its box: a phone turned, a window resized.
    new ResizeObserver(() => this.fit()).observe(host);
  }

  width() {
    return Math.floor(this.host.clientWidth);
  }

  fit() {
    if (this.plot && this.width() > 0 && this.width() !== this.plot.width) {
      this.plot.setSize({ width: this.width(), height: HEIGHT });
    }
  }

  clear() {
    this.drawn += 1;
    this.plot?.destroy();
    this.plot = null;
    this.host.replaceChildren();
  }

  // Whether `table` (the library's cost table) has a cost to draw.
  static drawable(table) {
    return table.rows.some((row) => row.costs.some((cost) => valueOf(cost) !== null));
  }

  // Draws `table`, once the charting library is there. Only called while the
  // chart's box is shown, so its width is real.
  async draw(table) {
    const draw = ++this.drawn;
    const UPlot = await loadLibrary();
    if (draw !== this.drawn) return;
    this.clear();
    const rows = table.rows;
    const shown = table.series
      .map((title, k) => ({ title, k, style: STYLES[k % STYLES.length] }))
      .filter(({ k }) => rows.some((row) => valueOf(row.costs[k]) !== null));
    const levels = rows.map((row) => row.level);
    const bought = rows.map((row) => (row.bought ? valueOf(row.costs[0]) : null));
    const exact = (k) => (_, value, __, idx) => (idx === null || idx === undefined ? '' : rows[idx].shown[k] || '—');
    const options = {
      width: this.width(),
      height: HEIGHT,
      scales: { x: { time: false, range: [levels[0] - 0.5, levels.at(-1) + 0.5] }, y: { distr: 3 } },
      legend: {
        live: true,
        markers: {
          dash: (_, i) => (i === 0 ? 'solid' : (i <= shown.length ? shown[i - 1].style.marker : 'solid')),
          fill: (_, i) => (i === shown.length + 1 ? BOUGHT.fill : 'transparent'),
        },
      },
      axes: [
        {
          label: this.texts.levelAxis,
          // Whole levels only, every one labelled where there is room
          // for it, else every other one (on a phone "10", "11" and "12"
          // would run together).
          splits: () => levels,
          values: (plot, splits) => levelLabels(splits, plot.bbox.width / devicePixelRatio),
        },
        {
          label: this.texts.unitCostAxis,
          size: 90,
          // Powers of ten only; the ticks between them stay unlabelled.
          values: (_, ticks) => ticks.map((v) => {
            const power = Math.log10(v);
            return v >= 1 && Math.abs(power - Math.round(power)) < 1e-9 ? table.powers[Math.round(power)] ?? '' : '';
          }),
        },
      ],
      series: [
        { label: this.texts.levelAxis, value: (_, value) => (value === null || value === undefined ? '' : String(value)) },
        ...shown.map(({ title, k, style }) => ({
          label: title, stroke: style.stroke, width: style.width, dash: style.dash, value: exact(k), points: { show: false },
        })),
        {
          label: this.texts.boughtSeries,
          stroke: BOUGHT.stroke,
          paths: () => null,
          value: (_, value, __, idx) => {
            if (idx === null || idx === undefined) return '';
            return value === null || value === undefined ? this.texts.no : this.texts.yes;
          },
          points: { show: true, size: 9, width: 1.5, stroke: BOUGHT.stroke, fill: BOUGHT.fill },
        },
      ],
    };
    const data = [levels, ...shown.map(({ k }) => rows.map((row) => valueOf(row.costs[k]))), bought];
    this.plot = new UPlot(options, data, this.host);
  }
}

// The same numbers as a table, for screen readers and for reading off.
export function fillCostTable(table, costs, texts) {
  const head = document.createElement('tr');
  for (const title of [texts.levelColumn, ...costs.series, texts.cheapestColumn]) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = title;
    head.append(th);
  }
  table.tHead.replaceChildren(head);
  table.tBodies[0].replaceChildren(...costs.rows.map((row) => {
    const tr = document.createElement('tr');
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = String(row.level);
    tr.append(th);
    for (const text of [...row.shown, row.how ?? '']) tr.insertCell().textContent = text || '—';
    return tr;
  }));
}
