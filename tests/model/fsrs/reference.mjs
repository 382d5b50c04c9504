// Runs answer logs through the reference scheduler, configured as the trainer's model is: days
// only (no learning steps within a day), no interval fuzz, target retention 0.9, intervals of
// at most 365 days. Input on stdin, one log a line: "day right day right ..." (right 1 or 0).
// Output, one line a log: "stability difficulty interval" for each answer, space-separated.
// The one argument is the folder the package was installed into (npm ci of this folder's lock).
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';

const require = createRequire(process.argv[2] + '/');
const { createEmptyCard, fsrs, Rating } = require('ts-fsrs');

const scheduler = fsrs({
  request_retention: 0.9,
  maximum_interval: 365,
  enable_fuzz: false,
  enable_short_term: false,
});
const dayms = 24 * 60 * 60 * 1000;
const start = Date.UTC(2026, 0, 1, 12);

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const numbers = line.trim().split(/\s+/).filter((t) => t.length > 0).map(Number);
  let card = createEmptyCard(new Date(start));
  const out = [];
  for (let i = 0; i + 1 < numbers.length; i += 2) {
    const when = new Date(start + numbers[i] * dayms);
    const grade = numbers[i + 1] === 1 ? Rating.Good : Rating.Again;
    card = scheduler.next(card, when, grade).card;
    out.push(card.stability.toPrecision(17), card.difficulty.toPrecision(17), card.scheduled_days);
  }
  console.log(out.join(' '));
}
