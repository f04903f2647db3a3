// The unit cost of every level by the cheapest way and by each reference
// route, on a logarithmic scale. The lines differ in dash and marker as well
// as colour, so the chart reads without colour.

const SERIES = [
  { key: 'unit_cost', label: 'Дешевле всего', stroke: '#1f4e9c', dash: [], points: 6 },
  { key: 'level1_route', label: 'Всё из 1 уровня', stroke: '#9c3b1f', dash: [8, 4], points: 4 },
  { key: 'level5_route', label: 'Всё из 5 уровня', stroke: '#2f7a2f', dash: [2, 3], points: 3 },
];

let chart = null;

export function drawChart(host, table, uPlot, lib) {
  const levels = table.rows.map((row) => row.level);
  // A log scale has no place for zero or a missing cost: those are gaps.
  const valueOf = (text) => (text === null || Number(text) <= 0 ? null : Number(text));
  const shown = SERIES.filter((s) => table.rows.some((row) => valueOf(row[s.key]) !== null));
  const data = [levels, ...shown.map((s) => table.rows.map((row) => valueOf(row[s.key])))];
  const width = Math.max(280, Math.min(host.clientWidth || 640, 720));
  const options = {
    width,
    height: 260,
    scales: { x: { time: false }, y: { distr: 3 } },
    legend: { live: false },
    axes: [
      { label: 'Уровень' },
      {
        label: 'Цена одной штуки',
        size: 90,
        // Powers of ten only; the ticks between them stay unlabelled.
        values: (_, ticks) => ticks.map((v) => {
          const power = Math.log10(v);
          return v >= 1 && Math.abs(power - Math.round(power)) < 1e-9 ? lib.groupThousands(String(Math.round(v))) : '';
        }),
      },
    ],
    series: [
      { label: 'Уровень' },
      ...shown.map((s) => ({ label: s.label, stroke: s.stroke, dash: s.dash, width: 2, points: { size: s.points } })),
    ],
  };
  if (chart) chart.destroy();
  host.replaceChildren();
  chart = new uPlot(options, data, host);
}
