// The chart's level axis: on a phone "10", "11" and "12" must not run
// together into "101112".

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { levelLabels } from '../src/chart.js';

const LEVELS = [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12];

test('the level axis labels every level where there is room, every other one on a phone', () => {
  assert.deepEqual(levelLabels(LEVELS, 900), LEVELS.map(String));
  // A 360-pixel phone leaves the plot about 250 pixels.
  assert.deepEqual(levelLabels(LEVELS, 250), ['', '3', '', '5', '', '7', '', '9', '', '11', '']);
});
