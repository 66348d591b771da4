import { SetSetting } from "@/lib/backend";

type KeyWrites = { issued: number; finished: number; value: string };

const writesByKey = new Map<string, KeyWrites>();

/**
 * Sends one setting at once without waiting on earlier writes. The back end
 * runs calls side by side on a pool of workers, so writes of one key issued
 * close together (a slider drag) may land in either order; when an older
 * write finishes after a newer one, the newest value is sent once more so
 * the table ends on the last change. Failures change nothing on the page.
 */
export function writeSetting(key: string, value: string) {
  const writes = writesByKey.get(key) ?? { issued: 0, finished: 0, value };
  writesByKey.set(key, writes);
  writes.value = value;
  const seq = ++writes.issued;
  const settle = () => {
    if (seq < writes.finished) writeSetting(key, writes.value);
    else writes.finished = seq;
  };
  SetSetting(key, value).then(settle, settle);
}
